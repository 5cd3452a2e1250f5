// The few JSON values Qor writes (Qor_grow's summaries) and the hash of an
// assembly as text, which Qor_grow and the Python module show alike.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The hash of an assembly (QorAssemblySystem::Hash) as 16 hexadecimal digits.
std::string HashText(uint64_t hash);

// Text as a JSON string, and texts as a JSON array of strings.
std::string JsonString(const std::string& text);
std::string JsonList(const std::vector<std::string>& texts);
