# qor_texfont: the TXF texture font reader with its metrics and layout
# (standard C++ only, so tests and fuzz targets need no display) and the
# built-in font. The font is the committed file resources/font/QorFont.txf,
# turned into a byte array at build time; building needs no font tools.
# The OpenGL side, TextureFontGL.cpp, is compiled into the GUI library.
set(QOR_FONT_FILE ${CMAKE_SOURCE_DIR}/resources/font/QorFont.txf)
set(QOR_FONT_CPP ${CMAKE_BINARY_DIR}/views/QorBuiltInFont.cpp)
add_custom_command(
  OUTPUT ${QOR_FONT_CPP}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${QOR_FONT_FILE} -DOUTPUT=${QOR_FONT_CPP}
          -P ${CMAKE_SOURCE_DIR}/views/EmbedFont.cmake
  DEPENDS ${QOR_FONT_FILE} ${CMAKE_SOURCE_DIR}/views/EmbedFont.cmake
  COMMENT "Embedding the built-in texture font"
  VERBATIM)

add_library(qor_texfont STATIC
  ${CMAKE_SOURCE_DIR}/views/TextureFont.cpp
  ${CMAKE_SOURCE_DIR}/views/TextureFont.h
  ${CMAKE_SOURCE_DIR}/views/BuiltInFont.h
  ${QOR_FONT_CPP})
target_include_directories(qor_texfont PUBLIC ${CMAKE_SOURCE_DIR}/views)
