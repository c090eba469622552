/*
 * Lists the system's serial ports in aligned columns: the name, the path ("emulator" when there is
 * none), the device name and the driver.
 */
#include <algorithm>

#include "Cp1251.h"
#include "SerialPortList.h"
#include "commands.h"

using namespace cp1251_literals;

int RunPortsCommand(const CliRequest&, CliContext& io) {
    const auto ports = platform::SerialPortList::System().Ports();
    if (ports.empty()) {
        PrintLine(io.out, "Последовательных портов нет"_cp);
        return kExitOk;
    }
    auto where = [](const platform::SerialPortEntry& port) { return port.path.empty() ? "emulator" : port.path; };
    std::size_t width = 0;
    for (const auto& port : ports) width = std::max(width, where(port).size());
    for (const auto& port : ports) {
        std::string line = port.portName;
        // The name column is padded to at least 7 characters and to 2 more than the name: "COM3"
        // becomes 7 wide, "ttyUSB10" 10.
        line.resize(std::max<std::size_t>(line.size() + 2, 7), ' ');
        const std::string place = where(port);
        // The path column is padded to the widest path plus two spaces.
        line += place + std::string(width - place.size() + 2, ' ') + port.deviceName;
        if (!port.driver.empty()) line += " (" + port.driver + ")";
        // Paths are native UTF-8 already; only the program's texts need converting.
        io.out << line << '\n';
    }
    return kExitOk;
}
