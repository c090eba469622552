/*
 * Runs the device dialog's write, clear and read commands over a DeviceBus, driving the dialog's
 * controls and status line around each one. Each command opens a Begin…Operation, which picks the
 * port, disables buttons, shows status and starts progress, then asks the bus to start. A failed
 * start goes through NoDevice, which reports it and still closes the frame. The End… call finishes
 * the bus operation, re-enables the controls and tells whether the device was still present.
 * Announce puts each outcome both on the status line and in a message box.
 */
#include "device_operations.h"

#include "Cp1251.h"
#include "DevicePorts.h"
#include "device_controls.h"
#include "device_memory.h"
#include "reporter.h"

using namespace cp1251_literals;

namespace {

constexpr int kPolledPorts = 2;  // only ports 1 and 2 are probed and offered
// 100 cells plus 224 / 8 = 28 report blocks, so 128 progress steps.
constexpr int kReadProgressMaximum = kDeviceCells + kReportAreaSize / 8;
constexpr const char* kWritingColour = "#ffefef";
constexpr const char* kReadingColour = "#f0ffec";  // verifying too

}  // namespace

DeviceOperations::DeviceOperations(TCommPort& port, DeviceControls& controls, Reporter& reporter)
    : controls_(controls), reporter_(reporter), bus_(port, controls, reporter) {}

void DeviceOperations::StartFrame(const std::string& text, const std::string& gradientEnd, int progressMaximum) {
    controls_.ShowDeviceStatus(text, gradientEnd);
    reporter_.ShowSystemMessage(text, "", kMessageInfo);
    controls_.StartProgress(progressMaximum);
}

bool DeviceOperations::BeginDeviceOperation(bool writing, int cells) {
    controls_.UsePort(bus_.ChosenPort());
    controls_.EnableWriteControls(false);
    // Progress counts one step per 8 characters of the memo text. For example, 50 characters give
    // 6 blocks, added to the cell count.
    const int reportBlocks = static_cast<int>(controls_.ReportText().size() / 8);
    StartFrame(writing ? "Запись в прибор..."_cp : "Проверка чтением..."_cp, writing ? kWritingColour : kReadingColour,
               cells + reportBlocks);
    // The controls are already disabled when this returns, so a false result still needs the
    // matching End call, and NoDevice makes it.
    return bus_.StartOperation();
}

bool DeviceOperations::EndDeviceOperation() {
    const bool present = bus_.EndOperation();
    controls_.EnableWriteControls(true);
    return present;
}

bool DeviceOperations::BeginReadOperation() {
    controls_.UsePort(bus_.ChosenPort());
    controls_.EnableReadControls(false);
    StartFrame("Чтение памяти..."_cp, kReadingColour, kReadProgressMaximum);
    return bus_.StartOperation();
}

bool DeviceOperations::EndReadOperation() {
    const bool present = bus_.EndReadOperation();
    controls_.EnableReadControls(true);
    return present;
}

void DeviceOperations::ReportNoDevice() {
    reporter_.ShowSystemMessage("Подключите прибор!"_cp, bus_.OpenFailureDetail(), kMessageError);
}

void DeviceOperations::Announce(const std::string& text, bool success, const std::string& detail) {
    reporter_.ShowSystemMessage(text, detail, success ? kMessageSuccess : kMessageError);
    controls_.ShowMessageBox(text, success ? "Сообщение"_cp : "Ошибка"_cp,
                             success ? MessageIcon::Information : MessageIcon::Error);
}

DeviceResult DeviceOperations::NoDevice(bool reading) {
    ReportNoDevice();
    if (reading)
        EndReadOperation();
    else
        EndDeviceOperation();
    return DeviceResult::kNoDevice;
}

bool DeviceOperations::WriteCells(const std::vector<BaseRecord>& cells) {
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        // The first unacknowledged cell stops the loop, and the remaining cells are not written.
        if (!bus_.WriteCell(cells, i)) return false;
        controls_.StepProgress();
        controls_.ProcessMessages();
    }
    return true;
}

DeviceResult DeviceOperations::WriteEntries(const std::vector<BaseRecord>& entries) {
    const std::vector<BaseRecord> cells = WriteCellList(entries);
    const int count = static_cast<int>(cells.size());
    if (!BeginDeviceOperation(true, count)) return NoDevice(false);
    // The report area is written only after every cell has been acknowledged.
    if (!WriteCells(cells) || !bus_.WriteReportArea(ReportBytes(controls_.ReportText()))) {
        EndDeviceOperation();
        return DeviceResult::kNoAck;
    }
    // Verification opens a second frame in the reading colour, with the same step count as the
    // write.
    if (!BeginDeviceOperation(false, count)) return NoDevice(false);
    std::vector<BaseRecord> readBack;
    // Reads back as many cells as were written.
    const bool read = bus_.ReadMemory(readBack, count);
    EndDeviceOperation();
    if (!read) return DeviceResult::kNoAck;
    // Only the cells are compared; the report area is not read back for comparison.
    if (const int cell = FirstDifferentCell(cells, readBack); cell >= 0) {
        Announce("Ошибка при записи в прибор!"_cp, false, DifferentCellText(cell, cells, readBack));
        return DeviceResult::kVerifyFailed;
    }
    Announce("Запись в прибор успешна!"_cp, true);
    return DeviceResult::kDone;
}

DeviceResult DeviceOperations::ClearMemory() {
    const std::vector<BaseRecord> cells = ClearCellList();
    if (!BeginDeviceOperation(true, kDeviceCells)) return NoDevice(false);
    // Replaces the 100-step maximum set by BeginDeviceOperation with kReadProgressMaximum (128).
    controls_.SetProgressMaximum(kReadProgressMaximum);
    if (!WriteCells(cells) || !bus_.WriteReportArea(ClearReportBytes())) {
        EndDeviceOperation();
        return DeviceResult::kNoAck;
    }
    // The result of the End call is the presence test after the bus reset; it is the only check
    // the clear gets.
    if (!EndDeviceOperation()) {
        // Pulled out part-way: nothing acknowledged anything.
        ReportNoDevice();
        return DeviceResult::kNoDevice;
    }
    Announce("Очищение памяти прибора успешно!"_cp, true);
    return DeviceResult::kDone;
}

// The memory is read twice: a bit misread on a line that reports late shows
// as a difference, where a key's check byte would miss it in the report text
// (which has none) and in one key of 256.
DeviceResult DeviceOperations::ReadKeys(std::vector<BaseRecord>& keys) {
    if (!BeginReadOperation()) return NoDevice(true);
    std::vector<BaseRecord> cells, again;
    std::string text, againText;
    bool read = bus_.ReadMemory(cells, 0, &text);
    if (read) {
        // The bus is reset between the two reads, and a new frame restarts the progress for the
        // second pass.
        bus_.ResetBus();
        StartFrame("Проверка чтением..."_cp, kReadingColour, kReadProgressMaximum);
        read = bus_.ReadMemory(again, 0, &againText);
    }
    // The bus end is called directly rather than through EndReadOperation, so the controls stay
    // disabled until keys and report text are set.
    const bool present = bus_.EndReadOperation();
    // The result stays kNoAck when either read failed, and `keys` and the memo are left untouched.
    DeviceResult result = DeviceResult::kNoAck;
    if (read && !present) {
        // Pulled out part-way: the rest read as zero keys that pass the check.
        ReportNoDevice();
        result = DeviceResult::kNoDevice;
    } else if (read) {
        // The first read's keys and text are kept even when the second read differs.
        keys = KeysFromCells(cells);
        controls_.SetReportText(text);
        if (const std::string difference = DifferentReadsText(cells, text, again, againText); !difference.empty()) {
            Announce("Возможна ошибка при чтении памяти прибора!"_cp, false, difference);
            result = DeviceResult::kReadsDiffer;
        } else {
            // The key check runs only when both reads agree.
            result = CheckKeyCrcs(keys) ? DeviceResult::kDone : DeviceResult::kKeyCrcFault;
        }
    }
    // The keys are in place before the controls come back (BTN_Import follows them).
    controls_.EnableReadControls(true);
    return result;
}

bool DeviceOperations::CheckKeyCrcs(const std::vector<BaseRecord>& keys) {
    const int faulty = FirstFaultyKey(keys);
    if (faulty < 0) return true;
    Announce(KeyCrcFaultText(faulty + 1, keys[static_cast<std::size_t>(faulty)].KeyHex), false);
    return false;
}

std::vector<SerialRecord> DeviceOperations::PollPorts(const platform::SerialPortList& list) {
    // The port is closed before probing, so every probe starts from a closed port.
    bus_.CloseComPort();
    std::vector<SerialRecord> ports = ReadSerialPorts(list);
    // Ports numbered above 2 are dropped before any probe.
    std::erase_if(ports, [](const SerialRecord& p) { return p.PortNumber > kPolledPorts; });
    for (auto& port : ports)
        if (bus_.ProbePort(port.PortNumber)) port.DeviceName = "device";
    bus_.CloseComPort();
    return ports;
}
