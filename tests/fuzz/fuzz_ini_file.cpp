// The configuration file: the profile reader as the configuration class and
// the port list use it, and a value written into any file reads back, before
// and after saving.
#include <cstdint>
#include <string>

#include "IniFile.h"
#include "config.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string& path = ScratchFile(kConfigFileName, data, size);
    const std::string folder = path.substr(0, path.rfind('/'));
    {
        CfgClass config(folder);
        config.ReadConfig();
    }
    ScratchFile(kConfigFileName, data, size);  // reading may have written it
    platform::IniFile ini(path);
    FuzzCheck(ini.Load(), "an existing file loads");
    ini.ReadString("TIMER", "SysMessInterval", "5");
    for (const auto& [key, value] : ini.ReadSection("PORTS")) FuzzCheck(!key.empty(), "a key has a name");
    ini.WriteString("COM", "COM_port", "7");
    FuzzCheck(ini.ReadString("COM", "COM_port", "") == "7", "a written value reads back");
    FuzzCheck(ini.Save(), "saved");
    platform::IniFile again(path);
    FuzzCheck(again.Load() && again.ReadString("com", "com_PORT", "") == "7", "a saved value reads back");
    return 0;
}
