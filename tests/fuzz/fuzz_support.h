#pragma once
// What the fuzz targets share: a file to hand an input to the readers that
// take a path, and a check that stops the run with a message.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The input written to a file of this process's own scratch folder (tmpfs
// when there is one), under `name`; the same path every time.
const std::string& ScratchFile(std::string_view name, const uint8_t* data, std::size_t size);
std::string ScratchPath(std::string_view name);

// A property every input must keep; a failure is a finding (abort).
void FuzzCheck(bool condition, const char* what);

inline std::string_view Bytes(const uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
