# The headers from outside the project that engine/ may include: the standard
# C++ library (C++23, without the deprecated ones) and, listed one by one, the
# operating-system headers the engine needs. No toolkit, OpenGL or windowing
# header is here, so the engine builds and runs without a display.
# Read by LayerOrder.cmake; an engine include of anything else fails it.

set(engine_standard_headers
  algorithm any array atomic barrier bit bitset charconv chrono compare
  complex concepts condition_variable coroutine deque exception execution
  expected filesystem flat_map flat_set format forward_list fstream functional
  future generator initializer_list iomanip ios iosfwd iostream istream
  iterator latch limits list locale map mdspan memory memory_resource mutex
  new numbers numeric optional ostream print queue random ranges ratio regex
  scoped_allocator semaphore set shared_mutex source_location span spanstream
  sstream stack stacktrace stdexcept stdfloat stop_token streambuf string
  string_view syncstream system_error thread tuple type_traits typeindex
  typeinfo unordered_map unordered_set utility valarray variant vector version
  # the C library, in its C++ form
  cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp
  csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
  cwctype)

# POSIX interfaces that standard C++ does not offer and the engine's files
# need: locks, directory syncs and renames of atomic saves (AtomicFile,
# WriteTarget), file status (LoadReport, SystemFiles), removing temporary
# files when a signal ends the process (TemporaryFiles) and mapping large
# blocks (LargeBlocks, behind its own guard), the process's address-space
# limit for the memory budget (MemoryBudget: sys/resource.h) and giving a
# finished run's memory back to the system between the runs of a batch
# (SeedRuns: glibc's malloc.h, behind its own guard). Add one here only with
# its reason.
set(engine_posix_headers
  dirent.h fcntl.h malloc.h pthread.h signal.h sys/file.h sys/mman.h sys/resource.h sys/stat.h unistd.h)

set(engine_outside_headers ${engine_standard_headers} ${engine_posix_headers})
