/*
 * Runs a serial port component. OpenPort allocates both rings, opens the numbered port from the
 * list, optionally wraps it to trace the bus, applies the line settings and starts five worker
 * threads that share link_. ClosePort stops the threads in the same order while serving their
 * deliveries, then frees everything. Setters store a value and push the whole line setting to the
 * driver. Events the workers hand over reach the main thread through a Qt event posted to
 * DeliveryContext.
 */
#include "CommPort.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "BusTrace.h"
#include "EvRead.h"
#include "EvStatus.h"
#include "SerialPortList.h"
#include "ThRead.h"
#include "ThStatus.h"
#include "ThWrite.h"

namespace {

// Indexed by TBaudRate, so the order must follow the enum: cbr38400 is index 9 and gives 38400.
constexpr int kBaudTable[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                              19200, 38400, 56000, 57600, 115200, 128000, 256000};
constexpr int kBaudCount = static_cast<int>(sizeof kBaudTable / sizeof kBaudTable[0]);
// One SendBreak tick; SendBreak(3) holds the break for about 165 ms.
constexpr std::chrono::milliseconds kBreakTick{55};

// A function-local static, so it exists before any constructor reads it; each component copies the
// pointer when made, so later changes leave existing components alone.
std::shared_ptr<BusTrace>& DefaultBusTrace() {
    static std::shared_ptr<BusTrace> trace;
    return trace;
}

}  // namespace

// Lives on the component's main thread; a Qt event posted to it runs the
// deliveries waiting there.
class DeliveryContext : public QObject {
public:
    explicit DeliveryContext(TCommPort& port) : port_(port) {}

    bool event(QEvent* event) override {
        // Take the delivery lock before Qt's event is looked at: it was made by
        // a worker before that worker released the same lock.
        port_.ServeEvents();
        // ServeEvents drains the whole queue, so one posted event may run several deliveries, and
        // later wake events then find the queue empty.
        return QObject::event(event);
    }

private:
    TCommPort& port_;
};

int BaudRateValue(int rate) {
    return rate >= 0 && rate < kBaudCount ? kBaudTable[rate] : 0;
}

TCommPort::TCommPort(platform::SerialPortList* ports)
    : ports_(ports ? ports : &platform::SerialPortList::System()),
      trace_(DefaultBusTrace()),
      deliveryContext_(std::make_unique<DeliveryContext>(*this)) {
    // Called by Deliver on a worker thread, which allocates the QEvent there; posting it hands it
    // to Qt. Without a QCoreApplication nothing is posted, and deliveries wait for ServeEvents or
    // ClosePort.
    link_.prepareWake = [context = deliveryContext_.get()]() -> std::function<void()> {
        if (!QCoreApplication::instance()) return {};
        QEvent* wake = new QEvent(QEvent::User);
        return [context, wake] { QCoreApplication::postEvent(context, wake); };
    };
}

TCommPort::~TCommPort() {
    ClosePort();
}

// Searches the list on each call; with no entry for the number, the result is empty.
std::string TCommPort::PortPath() const {
    for (const auto& entry : ports_->Ports())
        if (entry.number == comNumber_) return entry.path;
    return {};
}

// SetComNumber comes first because it closes the port, and SetIBuffSize precedes SetXoffLim so the
// limit is clamped against 4096.
void LoadCommPort1Properties(TCommPort& port) {
    port.SetComNumber(1);
    port.SetDTR(true);
    port.SetRTS(true);
    port.SetIBuffSize(4096);
    port.SetOBuffSize(8192);
    port.SetBaudRate(cbr38400);
    port.SetDataBits(8);
    port.SetMonitorEvents(kDefaultMonitorEvents);
    port.SetXoffLim(8);
    port.SetXonChar(17);
    port.SetXoffChar(19);
}

void TCommPort::SetComNumber(int number) {
    ClosePort();
    comNumber_ = number;
}

void TCommPort::SetOpen(bool open) {
    if (open)
        OpenPort();
    else
        ClosePort();
}

void TCommPort::OpenPort() {
    // Refused during a close, so a handler served by ClosePort cannot reopen the port halfway
    // through.
    if (open_ || closing_) return;
    // The rings are allocated before the open and released again if it fails, leaving the
    // component closed as before.
    link_.out.Allocate(outSize_);
    link_.in.Allocate(inSize_);
    link_.lastError.store(0);
    int error = 0;
    port_ = ports_->Open(comNumber_, error);
    openError_ = port_ ? 0 : error;
    if (!port_) {
        link_.out.Release();
        link_.in.Release();
        return;
    }
    // The wrapping happens here, so SetBusTrace only affects ports opened later.
    if (trace_) port_ = std::make_unique<TracingSerialPort>(std::move(port_), trace_);
    link_.port = port_.get();
    // If the driver rejects the settings, the port stays open with lastError set to EINVAL, and
    // OnOpen receives that value.
    ApplySettings();

    // The status thread takes the event mask now, so SetMonitorEvents counts from the next open.
    // Each wake event is reset just before its thread starts, so a set left over from the last
    // session cannot wake it at once.
    statusThread_ = std::make_unique<TStatusThread>(link_, link_.monitorEvents.load());
    statusThread_->Start();
    link_.readWake.Reset();
    readThread_ = std::make_unique<TReadThread>(link_);
    readThread_->Start();
    link_.writeWake.Reset();
    writeThread_ = std::make_unique<TWriteThread>(link_);
    writeThread_->Start();
    link_.dataReceived.Reset();
    readEventThread_ = std::make_unique<TReadEventThread>(link_, [this] {
        if (OnDataReceived) OnDataReceived(this, GetInBuffUsed());
    });
    readEventThread_->Start();
    link_.statusChanged.Reset();
    statusEventThread_ = std::make_unique<TStatusEventThread>(link_, [this] { RaiseStatusEvents(); });
    statusEventThread_->Start();

    // open_ is set first because SetDTR and SetRTS only store the value while closed.
    open_ = true;
    SetDTR(dtr_);
    SetRTS(rts_);
    if (OnOpen) OnOpen(this, link_.lastError.load());
}

void TCommPort::ClosePort() {
    // closing_ stops a close started by a handler that StopThread serves from re-entering.
    if (!open_ || closing_) return;
    closing_ = true;
    link_.cts = link_.dsr = link_.dcd = link_.ring = false;
    platform::SerialPort* port = port_.get();
    // Each wake unblocks the thread: the modem wait is cancelled, the reader and writer get their
    // event plus a driver interrupt, and the event threads get their event.
    link_.StopThread(*statusThread_, [port] { port->CancelModemWait(); });
    link_.StopThread(*readThread_, [this, port] {
        link_.readWake.Set();
        port->Interrupt(platform::IoSide::Input);
    });
    link_.StopThread(*writeThread_, [this, port] {
        link_.writeWake.Set();
        port->Interrupt(platform::IoSide::Output);
    });
    link_.StopThread(*readEventThread_, [this] { link_.dataReceived.Set(); });
    link_.StopThread(*statusEventThread_, [this] { link_.statusChanged.Set(); });
    ServeEvents();  // what an event thread handed over before it was asked to end
    // StopThread has already joined each thread, so these resets only free the objects.
    statusThread_.reset();
    readThread_.reset();
    writeThread_.reset();
    readEventThread_.reset();
    statusEventThread_.reset();
    // The status thread may have written a line state after the first clear.
    link_.cts = link_.dsr = link_.dcd = link_.ring = false;

    link_.port = nullptr;
    port_.reset();
    link_.out.Release();
    link_.in.Release();
    open_ = false;
    closing_ = false;
    if (OnClose) OnClose(this);
}

void TCommPort::ServeEvents() {
    link_.ServeEvents();
}

void TCommPort::RaiseStatusEvents() {
    using namespace platform;
    // Several bits may be set at once; the handlers then run in this fixed order, CTS first and
    // error last.
    const std::uint32_t mask = link_.lastEventMask.load();
    if ((mask & kEventCts) && OnCTSSignal) OnCTSSignal(this);
    if ((mask & kEventRlsd) && OnDCDSignal) OnDCDSignal(this);
    if ((mask & kEventDsr) && OnDSRSignal) OnDSRSignal(this);
    if ((mask & kEventRing) && OnRingSignal) OnRingSignal(this);
    if ((mask & kEventRxChar) && OnRxDSignal) OnRxDSignal(this);
    if ((mask & kEventRxFlag) && OnRxEventSignal) OnRxEventSignal(this);
    if ((mask & kEventTxEmpty) && OnTxDSignal) OnTxDSignal(this);
    if ((mask & kEventBreak) && OnBreakSignal) OnBreakSignal(this);
    if ((mask & kEventError) && OnErrorSignal) OnErrorSignal(this, link_.lastError.load());
}

platform::SerialLineSettings TCommPort::LineSettings() const {
    platform::SerialLineSettings settings;
    settings.baud = GetBaud();
    settings.dataBits = dataBits_;
    settings.parity = static_cast<platform::Parity>(parity_);
    settings.stopBits = static_cast<platform::StopBits>(stopBits_);
    const TComControl control = link_.control.load();
    settings.flow = control == ccHard   ? platform::FlowControl::Hardware
                    : control == ccSoft ? platform::FlowControl::Software
                                        : platform::FlowControl::None;
    settings.xonChar = xonChar_;
    settings.xoffChar = xoffChar_;
    return settings;
}

// The driver takes the whole line setting at once; XonLim, XoffLim and
// EventChar have no counterpart in a tty and are kept for what reads them.
void TCommPort::ApplySettings() {
    if (port_ && !port_->Configure(LineSettings())) link_.lastError.store(EINVAL);
}

int TCommPort::GetBaud() const {
    return BaudRateValue(baudRate_);
}

// Only an exact match counts: SetBaud(57600) selects cbr57600, while SetBaud(57000) changes
// nothing.
void TCommPort::SetBaud(int baud) {
    for (int i = 0; i < kBaudCount; ++i)
        if (kBaudTable[i] == baud) SetBaudRate(static_cast<TBaudRate>(i));
}

void TCommPort::SetBaudRate(TBaudRate rate) {
    baudRate_ = rate;
    ApplySettings();
}

void TCommPort::SetComControl(TComControl control) {
    link_.control.store(control);
    ApplySettings();
}

void TCommPort::SetParity(TParity parity) {
    parity_ = parity;
    ApplySettings();
}

void TCommPort::SetStopBits(TStopBits stopBits) {
    stopBits_ = stopBits;
    ApplySettings();
    BitsWarning();
}

void TCommPort::SetDataBits(unsigned short bits) {
    // For example, SetDataBits(9) or SetDataBits(4) stores 8.
    dataBits_ = bits >= 5 && bits <= 8 ? bits : 8;
    ApplySettings();
    BitsWarning();
}

void TCommPort::SetMonitorEvents(TEventStates events) {
    link_.monitorEvents.store(events);
}

void TCommPort::SetXonLim(unsigned short limit) {
    xonLim_ = limit;
    ApplySettings();
}

void TCommPort::SetXoffLim(unsigned short limit) {
    // For example, a limit of 4000 with InSize 2048 stores 2048. InSize is read only here, so a
    // later SetIBuffSize does not clamp again.
    xoffLim_ = static_cast<unsigned short>(std::min<unsigned long>({limit, inSize_, 65535ul}));
    ApplySettings();
}

void TCommPort::SetXonChar(unsigned char c) {
    xonChar_ = c;
    ApplySettings();
}

void TCommPort::SetXoffChar(unsigned char c) {
    xoffChar_ = c;
    ApplySettings();
}

void TCommPort::SetEventChar(unsigned char c) {
    eventChar_ = c;
    ApplySettings();
}

void TCommPort::BitsWarning() {
    const char* text = nullptr;
    // The two tests exclude each other, so at most one message appears, and only when WarningBox
    // is set.
    if (dataBits_ != 5 && stopBits_ == sb1_5) text = "Invalid combination (6,7 or 8 data bits with 1.5 stop bits)";
    if (dataBits_ == 5 && stopBits_ == sb2_0) text = "Invalid combination (5 data bits with 2 stop bits)";
    if (text && WarningBox) WarningBox(text, "COM port warning");
}

// A ring of no bytes would leave nowhere to put anything.
void TCommPort::SetIBuffSize(unsigned long size) {
    // The rings are sized only at open, so a new size needs a close and, if the port was open, a
    // reopen. A size of 0 stores 1.
    const bool wasOpen = open_;
    ClosePort();
    inSize_ = std::max(size, 1ul);
    if (wasOpen) OpenPort();
}

void TCommPort::SetOBuffSize(unsigned long size) {
    const bool wasOpen = open_;
    ClosePort();
    outSize_ = std::max(size, 1ul);
    if (wasOpen) OpenPort();
}

unsigned long TCommPort::GetInBuffUsed() const {
    return link_.in.Used();
}

unsigned long TCommPort::GetInBuffFree() const {
    return inSize_ - link_.in.Used();
}

unsigned long TCommPort::GetOutBuffUsed() const {
    return link_.out.Used();
}

unsigned long TCommPort::GetOutBuffFree() const {
    return outSize_ - link_.out.Used();
}

int TCommPort::GetOutQueCount() const {
    if (!port_) return 0;
    // A negative count from the driver is reported as 0.
    return static_cast<int>(std::max(port_->OutputQueued(), 0l));
}

// Bytes that do not fit are dropped.
unsigned long TCommPort::PutBlock(const char* data, unsigned long length) {
    // Returns how many bytes the ring took; the writer is woken only when that is more than 0.
    if (!open_ || length == 0) return 0;
    const std::size_t count = link_.out.Put(data, length);
    if (count > 0) link_.writeWake.Set();
    return count;
}

unsigned long TCommPort::GetBlock(char* buffer, unsigned long length) {
    if (!open_) return 0;
    const std::size_t count = link_.in.Get(buffer, length);
    if (count == 0) return 0;
    link_.readWake.Set();  // the reader may have stopped on a full ring
    return count;
}

unsigned long TCommPort::PutChar(char c) {
    return PutBlock(&c, 1);
}

long TCommPort::PutString(const char* text) {
    // An empty string returns 0 without touching the ring.
    const long length = static_cast<long>(std::strlen(text));
    return length > 0 ? static_cast<long>(PutBlock(text, static_cast<unsigned long>(length))) : length;
}

char TCommPort::GetChar() {
    char c = 0;
    // Returns 0 both for a received zero byte and for an empty ring; CharReady tells the two
    // apart.
    return GetBlock(&c, 1) == 1 ? c : 0;
}

bool TCommPort::CharReady() const {
    return open_ && GetInBuffUsed() > 0;
}

// The reader may be filling the space after the data; the ring keeps its
// write position, so what it adds stays in order.
void TCommPort::FlushInBuffer() {
    if (port_) port_->Purge(true, false);
    link_.in.Clear();
}

// Bytes the writer is handing to the driver stay; dropping them would let new
// data overwrite what it is still reading.
void TCommPort::FlushOutBuffer() {
    if (port_) port_->Purge(false, true);
    // Resetting the writer's manual-reset wake stops it waking for data that ClearUnsent is about
    // to remove.
    link_.writeWake.Reset();
    link_.out.ClearUnsent();
}

bool TCommPort::PurgePort() {
    return port_ && port_->Purge(true, true);
}

void TCommPort::SetDTR(bool state) {
    // While closed, only the stored state changes and OpenPort sends it later; while open, it is
    // stored only when the driver accepts it.
    if (!open_) {
        dtr_ = state;
        return;
    }
    if (port_->SetDtr(state)) dtr_ = state;
}

void TCommPort::SetRTS(bool state) {
    if (!open_) {
        rts_ = state;
        return;
    }
    if (port_->SetRts(state)) rts_ = state;
}

bool TCommPort::SetBreak(bool state) {
    return open_ && port_->SetBreak(state);
}

void TCommPort::SendBreak(unsigned short ticks) {
    if (open_) port_->SetBreak(true);
    // The sleep runs on the calling thread even when the port is closed, so the call always blocks
    // for ticks times 55 ms.
    std::this_thread::sleep_for(kBreakTick * ticks);
    if (open_) port_->SetBreak(false);
}

bool TCommPort::PowerOn() {
    // The DTR result is ignored and only RTS decides the return value. Both stored states become
    // true either way, so the next open raises them.
    if (port_) port_->SetDtr(true);
    const bool ok = port_ && port_->SetRts(true);
    dtr_ = rts_ = true;
    return ok;
}

bool TCommPort::PowerOff() {
    if (port_) port_->SetDtr(false);
    const bool ok = port_ && port_->SetRts(false);
    dtr_ = rts_ = false;
    return ok;
}

bool TCommPort::GetModemState(int line) {
    unsigned bit = 0;
    switch (line) {
        case 1:
            bit = platform::kModemCts;
            break;
        case 2:
            bit = platform::kModemDsr;
            break;
        case 3:
            bit = platform::kModemRing;
            break;
        case 4:
            bit = platform::kModemDcd;
            break;
        default:
            return false;
    }
    unsigned bits = 0;
    // Asks the driver directly instead of using the status thread's stored states. A closed port
    // or a line number outside 1 to 4 gives false.
    return open_ && port_->GetModemStatus(bits) && (bits & bit);
}

void TCommPort::SetBusTrace(std::shared_ptr<BusTrace> trace) {
    trace_ = std::move(trace);
}

void TCommPort::SetDefaultBusTrace(std::shared_ptr<BusTrace> trace) {
    DefaultBusTrace() = std::move(trace);
}
