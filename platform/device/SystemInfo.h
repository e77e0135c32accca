#pragma once
// Reading the machine's real values: OS level, memory size, device name. The
// parsers are separate from the file reads so tests can feed them texts.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The phone OS API level whose launch kernels match a Linux kernel release
/// ("6.1.0-18-amd64" -> 34); empty when the text is not a kernel release.
std::optional<int> osLevelFromKernelRelease(std::string_view release);
/// MemTotal of a /proc/meminfo text in MB (1 MB = 1024 kB); empty when missing.
std::optional<int> memoryMbFromMeminfo(std::string_view meminfo);
/// The running kernel's release (uname), empty when unknown.
std::string kernelRelease();
/// The whole text of a small system file, empty when it cannot be read.
std::string readSystemFile(const char* path);
/// The DMI product name, else the host name, else "Linux device".
std::string systemDeviceName();

} // namespace engine
