// What the binding files of the extension module share: the system's
// bindings, and a run grown from a system (raising qor.LimitReached at a
// limit when asked to).
#pragma once
#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QorPyRun;
class QorPySystem;

void BindSystem(pybind11::module_& m);
// qor.Terminals and qor.TerminalAssembly, after qor.Tiles is defined.
void BindTerminals(pybind11::module_& m);
// System.terminals(): every terminal assembly (PyTerminals.cpp).
pybind11::object SystemTerminals(const std::shared_ptr<QorPySystem>& system, std::optional<uint64_t> maxStates,
                                 std::optional<uint64_t> maxMemory);

// A path given as a str or an os.PathLike.
std::string PathText(const pybind11::object& path);

std::shared_ptr<QorPyRun> GrowSystem(const std::shared_ptr<QorPySystem>& system, std::optional<uint32_t> seed,
                                     std::optional<uint64_t> steps, std::optional<uint64_t> maxMemory,
                                     std::optional<bool> concentrations, bool maximize, bool raiseOnLimit,
                                     bool remember = false);

// Raises qor.LimitReached for a run given up when memory ran out.
void RequireUsable(const QorPyRun& run);
