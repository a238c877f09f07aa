// The simulated keyboards and the hidapi C API in front of them. One mutex
// guards everything and is never held while a call waits: a blocked read
// sleeps in ppoll on its own handle's eventfd (new report, unplug, close),
// so another thread may write to the same handle, or close it, meanwhile, and
// a signal handler run on the reading thread ends the read with EINTR, as
// with hidraw. One condition variable wakes waitWritten callers (new write).

#include "hidsim.h"

#include <cerrno>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <hidapi/hidapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using hidsim::KeyboardConfig;
using hidsim::Report;
using hidsim::ReplyBehaviour;
using hidsim::Written;

constexpr size_t kReportSize = 64;
constexpr size_t kTextOffset = 6;
constexpr size_t kSerialSize = 32;
constexpr size_t kUnreadLimit = 64;
const wchar_t kUnplugged[] = L"Device unplugged";
const wchar_t kSuccess[] = L"Success";
const wchar_t kClosed[] = L"Device closed";
const wchar_t kInterrupted[] = L"hid_read_timeout: error while polling: Interrupted system call";

struct Keyboard;

struct Pending {
    uint64_t readableNs;
    Report data;
};

} // namespace

struct hid_device_ {
    std::shared_ptr<Keyboard> keyboard;
    uint64_t connection = 0;           // the keyboard's connection when opened
    int interfaceNumber = 0;
    bool vendorInterface = false;
    int number = 0;
    bool nonblocking = false;
    std::deque<Pending> queue;         // ordered by readableNs
    const wchar_t* error = kSuccess;   // always a literal
    hid_device_info* info = nullptr;
    std::condition_variable readable;  // hid_close waits on it with the state's mutex
    // A blocked read sleeps in ppoll on this eventfd, written on each change
    // of the handle, so a signal handler run on the reading thread ends the
    // read with EINTR, as it ends hidraw's poll.
    int wakeFd = -1;
    int readers = 0;                   // reads waiting on `readable`
    int wakers = 0;                    // injections about to wake `readable` unlocked
    int writers = 0;                   // writes taking their time unlocked (see setWriteTime)
    bool closing = false;              // hid_close waits for readers, wakers and writers to leave
    bool readFrom = false;             // hid_read_timeout was called on it
    bool waitedOn = false;             // a read on it blocked
    bool held = false;                 // see holdReads
    int interrupts = 0;                // see interruptReads
    bool writtenTo = false;            // hid_write was called on it
};

namespace {

// Wakes a read blocked on the handle (see wakeFd), and hid_close's wait.
void notifyReaders(hid_device* dev)
{
    dev->readable.notify_all();
    const uint64_t one = 1;
    (void)!::write(dev->wakeFd, &one, sizeof one);
}

struct Keyboard {
    int id = 0;
    KeyboardConfig config;
    std::string path;                  // of the vendor interface
    bool plugged = true;
    uint64_t connection = 1;           // grows with every plug-in
    std::string serial;
    uint8_t gameMode = 0;
    int writeTimeMs = 0;               // see setWriteTime
    std::map<uint8_t, ReplyBehaviour> behaviours;
    std::vector<Written> writes;
    std::vector<hid_device*> handles;
    int opened = 0;
    int readPasses = 0;
    int opensToAllow = 0;              // before the refused ones
    int opensToRefuse = 0;
    std::vector<uint64_t> openAttempts;  // of the vendor interface
};

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<int, std::shared_ptr<Keyboard>> keyboards;
    int nextId = 1;
    uint64_t writeGeneration = 0;
    bool keepWritten = true;
    bool collectWritten = false;
    std::vector<hidsim::WrittenTo> collected;   // since the last takeWritten
    bool collectReads = false;
    std::vector<hidsim::ReadOf> reads;          // since the last takeReads
    int inits = 0;
    int exits = 0;
    std::wstring globalError = kSuccess;
};

// Never destroyed: the preload build's control thread and the program's own
// threads may still call in while static destructors run.
State& state()
{
    static State* s = new State;
    return *s;
}

using Lock = std::unique_lock<std::mutex>;

std::atomic<void (*)()> firstUseStart{nullptr};
std::once_flag firstUseOnce;

// Called before the state's lock is taken: `start` may call in.
void firstUse()
{
    if (void (*start)() = firstUseStart.load())
        std::call_once(firstUseOnce, start);
}

std::shared_ptr<Keyboard> findLocked(int id)
{
    auto it = state().keyboards.find(id);
    return it == state().keyboards.end() ? nullptr : it->second;
}

bool alive(const hid_device* dev)
{
    return dev->keyboard->plugged && dev->connection == dev->keyboard->connection;
}

std::vector<int> interfacesOf(const Keyboard& kb)
{
    std::vector<int> list;
    if (kb.config.extraInterfaces) {
        for (int i : {0, 1})
            if (i != kb.config.interfaceNumber)
                list.push_back(i);
    }
    list.push_back(kb.config.interfaceNumber);
    return list;
}

std::string interfacePath(const Keyboard& kb, int iface)
{
    if (iface == kb.config.interfaceNumber)
        return kb.path;
    // A path that names its interface ("mi_02") names the other ones likewise,
    // so a path test can tell them apart; otherwise mark the interface.
    char own[8];
    char other[8];
    std::snprintf(own, sizeof own, "mi_%02d", kb.config.interfaceNumber);
    std::snprintf(other, sizeof other, "mi_%02d", iface);
    std::string p = kb.path;
    size_t at = p.find(own);
    if (at != std::string::npos)
        return p.replace(at, std::strlen(own), other);
    return p + ":if" + std::to_string(iface);
}

wchar_t* wideCopy(const std::wstring& s)
{
    auto* w = static_cast<wchar_t*>(std::calloc(s.size() + 1, sizeof(wchar_t)));
    if (w)
        std::wmemcpy(w, s.c_str(), s.size());
    return w;
}

hid_device_info* makeInfo(const Keyboard& kb, int iface)
{
    auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
    if (!info)
        return nullptr;
    info->path = strdup(interfacePath(kb, iface).c_str());
    info->vendor_id = kb.config.vendorId;
    info->product_id = kb.config.productId;
    info->serial_number = wideCopy(L"");
    info->release_number = 0x0100;
    info->manufacturer_string = wideCopy(kb.config.manufacturer);
    info->product_string = wideCopy(kb.config.product);
    if (iface == kb.config.interfaceNumber) {
        info->usage_page = 0xFF00;
        info->usage = 0x0001;
    } else if (iface == 0) {
        info->usage_page = 0x0001;   // boot keyboard
        info->usage = 0x0006;
    } else {
        info->usage_page = 0x000C;   // consumer control
        info->usage = 0x0001;
    }
    info->interface_number = iface;
    info->bus_type = HID_API_BUS_USB;
    info->next = nullptr;
    return info;
}

void freeInfo(hid_device_info* info)
{
    while (info) {
        hid_device_info* next = info->next;
        std::free(info->path);
        std::free(info->serial_number);
        std::free(info->manufacturer_string);
        std::free(info->product_string);
        std::free(info);
        info = next;
    }
}

// Queues the report on every open vendor handle of the keyboard. Readers are
// woken here, under the lock, unless `woken` is given: then the handles that
// got the report are put there, each counted in `wakers`, for the caller to
// wake after it has let go of the lock (see wakeUnlocked).
uint64_t queueLocked(Keyboard& kb, const Report& report, uint64_t readableNs,
                     std::vector<hid_device*>* woken = nullptr)
{
    for (hid_device* dev : kb.handles) {
        if (!dev->vendorInterface || dev->connection != kb.connection)
            continue;
        // hidraw keeps at most 64 unread reports per open file and drops
        // what comes on top, so a flood is met as it would be there.
        if (dev->queue.size() >= kUnreadLimit)
            continue;
        auto pos = std::upper_bound(dev->queue.begin(), dev->queue.end(), readableNs,
                                    [](uint64_t t, const Pending& p) { return t < p.readableNs; });
        dev->queue.insert(pos, Pending{readableNs, report});
        if (woken) {
            ++dev->wakers;
            woken->push_back(dev);
        } else {
            notifyReaders(dev);
        }
    }
    return readableNs;
}

// Wakes the readers of handles queueLocked counted, with the lock released:
// a reader woken under it would only sleep again on the lock, which the
// kernel's own queue of a hidraw file never makes it do. The lock is taken
// again to let a closing handle go.
void wakeUnlocked(Lock& lock, const std::vector<hid_device*>& woken)
{
    if (woken.empty())
        return;
    lock.unlock();
    for (hid_device* dev : woken)
        notifyReaders(dev);
    lock.lock();
    for (hid_device* dev : woken) {
        if (--dev->wakers == 0 && dev->closing)
            dev->readable.notify_all();
    }
}

void putText(Report& r, const std::string& text, size_t maxLength)
{
    std::memcpy(r.data() + kTextOffset, text.data(), std::min(text.size(), maxLength));
}

Report reply(uint8_t command)
{
    Report r{};
    r[0] = 0x01;
    r[1] = command;
    return r;
}

void putModeList(Report& r, const std::vector<uint8_t>& modes, uint8_t speedMax, uint8_t brightnessMax)
{
    size_t i = kTextOffset;
    for (uint8_t m : modes) {
        if (i + 3 > kReportSize)
            break;
        r[i++] = m;
    }
    r[i++] = 0xA5;
    r[i++] = speedMax;
    r[i++] = brightnessMax;
    r[5] = uint8_t(i - kTextOffset);
}

// The keyboard's answer to one output report, as the protocol table has it.
void answerLocked(Keyboard& kb, const Report& out)
{
    const uint8_t command = out[1];
    ReplyBehaviour behaviour;
    auto b = kb.behaviours.find(command);
    if (b != kb.behaviours.end())
        behaviour = b->second;

    // Requests carry the length byte of their command (0x20 for a serial
    // write, 0 for every inquiry); replies carry their payload length. A reply
    // that a transport passes back unchanged is therefore not taken for a new
    // request, and a keyboard whose reports are passed back does not start an
    // endless exchange with its own replies.
    if (out[5] != (command == 0x16 ? kSerialSize : 0))
        return;

    std::vector<Report> replies;
    switch (command) {
    case 0x01: {
        Report r = reply(0x01);
        r[5] = 1;
        r[6] = kb.gameMode;
        replies.push_back(r);
        break;
    }
    case 0x0D: {
        Report info = reply(0x0D);
        info[5] = kReportSize - kTextOffset;
        putText(info, behaviour.textOverride.empty() ? kb.config.firmwareText : behaviour.textOverride,
                kReportSize - kTextOffset);
        Report date = reply(0x0D);
        date[5] = kReportSize - kTextOffset;
        putText(date, kb.config.buildDate, kReportSize - kTextOffset);
        replies = {info, date};
        break;
    }
    case 0x15: {
        Report r = reply(0x15);
        r[5] = kSerialSize;
        putText(r, behaviour.textOverride.empty() ? kb.serial : behaviour.textOverride, kSerialSize);
        replies.push_back(r);
        break;
    }
    case 0x16: {
        const char* begin = reinterpret_cast<const char*>(out.data() + kTextOffset);
        kb.serial.assign(begin, strnlen(begin, kSerialSize));
        replies.push_back(reply(0x16));
        break;
    }
    case 0x0A: {
        Report r = reply(0x0A);
        putModeList(r, kb.config.keyboardModes, kb.config.keyboardSpeedMax, kb.config.keyboardBrightnessMax);
        replies.push_back(r);
        break;
    }
    case 0x02: {
        Report r = reply(0x02);
        putModeList(r, kb.config.sideModes, kb.config.sideSpeedMax, kb.config.sideBrightnessMax);
        replies.push_back(r);
        break;
    }
    default:
        break;
    }
    if (behaviour.drop)
        return;
    const uint64_t when = hidsim::nowNs() + uint64_t(std::max(0, behaviour.delayMs)) * 1000000u;
    for (Report& r : replies) {
        if (behaviour.wrongCommand >= 0)
            r[1] = uint8_t(behaviour.wrongCommand);
        queueLocked(kb, r, when);
    }
}

int copyWide(const std::wstring& s, wchar_t* out, size_t maxlen)
{
    if (!out || maxlen == 0)
        return -1;
    size_t n = std::min(s.size(), maxlen - 1);
    std::wmemcpy(out, s.c_str(), n);
    out[n] = L'\0';
    return 0;
}

void wakeReadersLocked(Keyboard& kb)
{
    for (hid_device* dev : kb.handles)
        notifyReaders(dev);
    state().changed.notify_all();
}

// Common entry of every call on a handle: null and unplugged handles fail.
bool usableLocked(hid_device* dev)
{
    if (!dev)
        return false;
    if (!alive(dev)) {
        dev->error = kUnplugged;
        return false;
    }
    return true;
}

} // namespace

namespace hidsim {

void onFirstUse(void (*start)())
{
    firstUseStart.store(start);
}

uint64_t nowNs()
{
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

int addKeyboard(const KeyboardConfig& config)
{
    Lock lock(state().mutex);
    auto kb = std::make_shared<Keyboard>();
    kb->id = state().nextId++;
    kb->config = config;
    kb->path = config.path.empty() ? "hidsim:" + std::to_string(kb->id) : config.path;
    kb->serial = config.serialNumber.substr(0, kSerialSize);
    kb->gameMode = config.gameMode;
    state().keyboards[kb->id] = kb;
    return kb->id;
}

void unplug(int id)
{
    Lock lock(state().mutex);
    if (auto kb = findLocked(id)) {
        kb->plugged = false;
        wakeReadersLocked(*kb);
    }
}

void plug(int id)
{
    Lock lock(state().mutex);
    auto kb = findLocked(id);
    if (kb && !kb->plugged) {
        kb->plugged = true;
        ++kb->connection;
    }
}

void reset()
{
    Lock lock(state().mutex);
    for (auto& entry : state().keyboards) {
        entry.second->plugged = false;
        wakeReadersLocked(*entry.second);
    }
    state().keyboards.clear();
    state().collected.clear();
    state().nextId = 1;
    state().inits = 0;
    state().exits = 0;
    state().globalError = kSuccess;
    state().changed.notify_all();
}

std::string path(int id)
{
    Lock lock(state().mutex);
    auto kb = findLocked(id);
    return kb ? kb->path : std::string();
}

int openHandleCount(int id)
{
    Lock lock(state().mutex);
    auto kb = findLocked(id);
    return kb ? int(kb->handles.size()) : 0;
}

void refuseOpens(int id, int count, int afterOpens)
{
    Lock lock(state().mutex);
    if (auto kb = findLocked(id)) {
        kb->opensToAllow = afterOpens;
        kb->opensToRefuse = count;
    }
}

std::vector<int> waitingHandles(int id)
{
    Lock lock(state().mutex);
    std::vector<int> numbers;
    if (auto kb = findLocked(id)) {
        for (const hid_device* dev : kb->handles) {
            if (dev->vendorInterface && dev->waitedOn)
                numbers.push_back(dev->number);
        }
    }
    return numbers;
}

void holdReads(int id, int handle, bool hold)
{
    Lock lock(state().mutex);
    if (auto kb = findLocked(id)) {
        for (hid_device* dev : kb->handles) {
            if (dev->number == handle) {
                dev->held = hold;
                notifyReaders(dev);
            }
        }
    }
}

void interruptReads(int id, int handle, int count)
{
    Lock lock(state().mutex);
    if (auto kb = findLocked(id)) {
        for (hid_device* dev : kb->handles) {
            if (dev->number == handle) {
                dev->interrupts += count;
                notifyReaders(dev);
            }
        }
    }
}

std::vector<int> blockedReads(int id)
{
    Lock lock(state().mutex);
    std::vector<int> numbers;
    if (auto kb = findLocked(id)) {
        for (const hid_device* dev : kb->handles) {
            if (dev->vendorInterface && dev->readers > 0)
                numbers.push_back(dev->number);
        }
    }
    return numbers;
}

std::vector<uint64_t> openAttempts(int id)
{
    Lock lock(state().mutex);
    auto kb = findLocked(id);
    return kb ? kb->openAttempts : std::vector<uint64_t>();
}

std::string serialNumber(int id)
{
    Lock lock(state().mutex);
    auto kb = findLocked(id);
    return kb ? kb->serial : std::string();
}

void setReplyBehaviour(int id, uint8_t command, const ReplyBehaviour& behaviour)
{
    Lock lock(state().mutex);
    if (auto kb = findLocked(id))
        kb->behaviours[command] = behaviour;
}

void setGameMode(int id, uint8_t gameMode)
{
    Lock lock(state().mutex);
    if (auto kb = findLocked(id))
        kb->gameMode = gameMode;
}

void setWriteTime(int id, int milliseconds)
{
    Lock lock(state().mutex);
    if (auto kb = findLocked(id))
        kb->writeTimeMs = std::max(0, milliseconds);
}

uint64_t inject(int id, const Report& report, int delayMs)
{
    Lock lock(state().mutex);
    const uint64_t when = nowNs() + uint64_t(std::max(0, delayMs)) * 1000000u;
    auto kb = findLocked(id);
    if (!kb || !kb->plugged)
        return when;
    std::vector<hid_device*> woken;
    queueLocked(*kb, report, when, &woken);
    wakeUnlocked(lock, woken);
    return when;
}

uint64_t injectKeys(int id, uint8_t modifiers, const std::vector<uint8_t>& usages)
{
    Report r{};
    r[0] = 0x01;
    r[1] = 0x04;
    r[5] = 9;
    r[6] = modifiers;
    for (size_t i = 0; i < usages.size() && i < 6; ++i)
        r[8 + i] = usages[i];
    return inject(id, r);
}

std::vector<Written> written(int id)
{
    Lock lock(state().mutex);
    auto kb = findLocked(id);
    return kb ? kb->writes : std::vector<Written>();
}

void clearWritten(int id)
{
    Lock lock(state().mutex);
    if (auto kb = findLocked(id))
        kb->writes.clear();
}

void keepWritten(bool keep)
{
    Lock lock(state().mutex);
    state().keepWritten = keep;
}

namespace {

// A record kept only while a reader collects it; a take hands out what came
// since the last one.
template <typename T>
void setCollecting(bool& flag, std::vector<T>& record, bool collect)
{
    Lock lock(state().mutex);
    flag = collect;
    if (!collect)
        record.clear();
}

template <typename T>
std::vector<T> takeCollected(std::vector<T>& record)
{
    std::vector<T> taken;
    Lock lock(state().mutex);
    taken.swap(record);
    return taken;
}

} // namespace

void collectWritten(bool collect)
{
    setCollecting(state().collectWritten, state().collected, collect);
}

std::vector<WrittenTo> takeWritten()
{
    return takeCollected(state().collected);
}

void collectReads(bool collect)
{
    setCollecting(state().collectReads, state().reads, collect);
}

std::vector<ReadOf> takeReads()
{
    return takeCollected(state().reads);
}

bool waitWritten(int id, const std::function<bool(const std::vector<Written>&)>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    Lock lock(state().mutex);
    for (;;) {
        auto kb = findLocked(id);
        std::vector<Written> copy = kb ? kb->writes : std::vector<Written>();
        const uint64_t generation = state().writeGeneration;
        // `done` runs unlocked so it may call back into hidsim.
        lock.unlock();
        if (done(copy))
            return true;
        lock.lock();
        if (!state().changed.wait_until(lock, deadline,
                                        [&] { return state().writeGeneration != generation; })) {
            return false;
        }
    }
}

int readPasses(int id)
{
    Lock lock(state().mutex);
    auto kb = findLocked(id);
    return kb ? kb->readPasses : 0;
}

int unreadReports(int id)
{
    Lock lock(state().mutex);
    auto kb = findLocked(id);
    if (!kb)
        return 0;
    size_t most = 0;
    for (const hid_device* dev : kb->handles) {
        // A handle that is only written through has no reader to wait for.
        if (!dev->vendorInterface || dev->connection != kb->connection || (dev->writtenTo && !dev->readFrom))
            continue;
        most = std::max(most, dev->queue.size());
    }
    return int(most);
}

int initCount()
{
    Lock lock(state().mutex);
    return state().inits;
}

int exitCount()
{
    Lock lock(state().mutex);
    return state().exits;
}

} // namespace hidsim

extern "C" {

int HID_API_EXPORT HID_API_CALL hid_init(void)
{
    Lock lock(state().mutex);
    ++state().inits;
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void)
{
    Lock lock(state().mutex);
    ++state().exits;
    return 0;
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    firstUse();
    Lock lock(state().mutex);
    hid_device_info* head = nullptr;
    hid_device_info** tail = &head;
    for (auto& entry : state().keyboards) {
        const Keyboard& kb = *entry.second;
        if (!kb.plugged || (vendor_id && vendor_id != kb.config.vendorId) ||
            (product_id && product_id != kb.config.productId))
            continue;
        for (int iface : interfacesOf(kb)) {
            if (hid_device_info* info = makeInfo(kb, iface)) {
                *tail = info;
                tail = &info->next;
            }
        }
    }
    state().globalError = head ? kSuccess : L"No HID devices found in the system.";
    return head;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info* devs)
{
    freeInfo(devs);
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open_path(const char* path)
{
    firstUse();
    Lock lock(state().mutex);
    if (!path) {
        state().globalError = L"Invalid path";
        return nullptr;
    }
    for (auto& entry : state().keyboards) {
        const std::shared_ptr<Keyboard>& kb = entry.second;
        if (!kb->plugged)
            continue;
        for (int iface : interfacesOf(*kb)) {
            if (interfacePath(*kb, iface) != path)
                continue;
            if (iface == kb->config.interfaceNumber) {
                kb->openAttempts.push_back(hidsim::nowNs());
                if (kb->opensToAllow > 0) {
                    --kb->opensToAllow;
                } else if (kb->opensToRefuse > 0) {
                    --kb->opensToRefuse;
                    state().globalError = L"Device or resource busy";
                    errno = EBUSY;
                    return nullptr;
                }
            }
            if (!kb->config.openError.empty()) {
                state().globalError.assign(kb->config.openError.begin(), kb->config.openError.end());
                return nullptr;
            }
            auto* dev = new hid_device;
            dev->keyboard = kb;
            dev->connection = kb->connection;
            dev->interfaceNumber = iface;
            dev->vendorInterface = iface == kb->config.interfaceNumber;
            dev->number = kb->opened++;
            dev->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
            kb->handles.push_back(dev);
            state().globalError = kSuccess;
            return dev;
        }
    }
    state().globalError = L"No such device";
    return nullptr;
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open(unsigned short vendor_id, unsigned short product_id, const wchar_t* serial_number)
{
    // As hidapi does: the first enumerated entry that matches, any interface.
    std::string found;
    hid_device_info* list = hid_enumerate(vendor_id, product_id);
    for (hid_device_info* i = list; i; i = i->next) {
        if (!serial_number || std::wcscmp(serial_number, i->serial_number) == 0) {
            found = i->path;
            break;
        }
    }
    hid_free_enumeration(list);
    if (found.empty()) {
        Lock lock(state().mutex);
        state().globalError = L"Device with requested VID/PID/(SerialNumber) not found";
        return nullptr;
    }
    return hid_open_path(found.c_str());
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    Lock lock(state().mutex);
    if (!usableLocked(dev))
        return -1;
    if (!data || length == 0) {
        dev->error = L"Invalid argument";
        return -1;
    }
    dev->error = kSuccess;
    dev->writtenTo = true;
    if (!dev->vendorInterface)
        return int(length);
    if (const int writeTimeMs = dev->keyboard->writeTimeMs; writeTimeMs > 0) {
        ++dev->writers;
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(writeTimeMs));
        lock.lock();
        --dev->writers;
        dev->readable.notify_all();
        if (!usableLocked(dev))
            return -1;
    }
    Keyboard& kb = *dev->keyboard;
    // When the keyboard has it: once the write's time is over.
    Written w{hidsim::nowNs(), Report{}, dev->number};
    std::memcpy(w.data.data(), data, std::min(length, kReportSize));
    if (state().keepWritten)
        kb.writes.push_back(w);
    if (state().collectWritten)
        state().collected.push_back({kb.id, w});
    ++state().writeGeneration;
    answerLocked(kb, w.data);
    state().changed.notify_all();
    return int(length);
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
    Lock lock(state().mutex);
    if (dev)
        dev->readFrom = true;
    // Sleeps until `wake` (max: until notified) with the state's mutex let
    // go; true when a signal handler ended the sleep.
    const auto sleepUntil = [&](Clock::time_point wake) {
        ++dev->readers;
        lock.unlock();
        timespec left{};
        if (wake != Clock::time_point::max()) {
            const auto ns = std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(wake - Clock::now()).count());
            left.tv_sec = time_t(ns / 1000000000);
            left.tv_nsec = long(ns % 1000000000);
        }
        pollfd wakeUp{dev->wakeFd, POLLIN, 0};
        const bool interrupted =
            ::ppoll(&wakeUp, 1, wake == Clock::time_point::max() ? nullptr : &left, nullptr) < 0 && errno == EINTR;
        lock.lock();
        // Every sleeper wakes while the eventfd is readable: the last one to
        // leave empties it, after which each looks at the handle again.
        if (--dev->readers == 0) {
            uint64_t count = 0;
            (void)!::read(dev->wakeFd, &count, sizeof count);
            if (dev->closing)
                dev->readable.notify_all();   // hid_close waits for this
        }
        return interrupted;
    };
    // As hidraw's poll when a signal handler ran on the reading thread.
    const auto interruptedRead = [&] {
        dev->error = kInterrupted;
        lock.unlock();
        errno = EINTR;
        return -1;
    };
    for (;;) {
        if (dev)
            ++dev->keyboard->readPasses;
        if (!usableLocked(dev))
            return -1;
        if (dev->closing) {
            dev->error = kClosed;
            return -1;
        }
        if (!data) {
            dev->error = L"Invalid argument";
            return -1;
        }
        if (dev->interrupts > 0) {
            --dev->interrupts;
            return interruptedRead();
        }
        dev->error = kSuccess;
        if (dev->held) {
            if (sleepUntil(Clock::time_point::max()))
                return interruptedRead();
            continue;
        }
        const uint64_t now = hidsim::nowNs();
        if (!dev->queue.empty() && dev->queue.front().readableNs <= now) {
            size_t n = std::min(length, kReportSize);
            std::memcpy(data, dev->queue.front().data.data(), n);
            if (state().collectReads)
                state().reads.push_back(
                    {dev->keyboard->id, dev->number, dev->queue.front().readableNs, now, dev->queue.front().data});
            dev->queue.pop_front();
            return int(n);
        }
        if (milliseconds == 0 || (milliseconds > 0 && Clock::now() >= deadline))
            return 0;
        // Sleep until the earliest queued report is due, the deadline, or a
        // change of this handle.
        auto wake = Clock::time_point::max();
        if (milliseconds > 0)
            wake = deadline;
        if (!dev->queue.empty()) {
            auto due = Clock::now() + std::chrono::nanoseconds(dev->queue.front().readableNs - now);
            wake = std::min(wake, due);
        }
        dev->waitedOn = true;
        if (sleepUntil(wake))
            return interruptedRead();
    }
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device* dev, unsigned char* data, size_t length)
{
    bool nonblocking = false;
    {
        Lock lock(state().mutex);
        nonblocking = dev && dev->nonblocking;
    }
    return hid_read_timeout(dev, data, length, nonblocking ? 0 : -1);
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device* dev, int nonblock)
{
    Lock lock(state().mutex);
    if (!dev)
        return -1;
    dev->nonblocking = nonblock != 0;
    return 0;
}

static int unsupported(hid_device* dev)
{
    Lock lock(state().mutex);
    if (usableLocked(dev))
        dev->error = L"Not supported by the simulated keyboard";
    return -1;
}

int HID_API_EXPORT HID_API_CALL hid_send_feature_report(hid_device* dev, const unsigned char*, size_t)
{
    return unsupported(dev);
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report(hid_device* dev, unsigned char*, size_t)
{
    return unsupported(dev);
}

int HID_API_EXPORT HID_API_CALL hid_get_input_report(hid_device* dev, unsigned char*, size_t)
{
    return unsupported(dev);
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device* dev)
{
    if (!dev)
        return;
    Lock lock(state().mutex);
    // A read blocked on this handle in another thread ends with an error
    // before the handle goes, so closing under it neither deadlocks nor frees
    // what it still uses.
    dev->closing = true;
    notifyReaders(dev);
    dev->readable.wait(lock, [dev] { return dev->readers == 0 && dev->wakers == 0 && dev->writers == 0; });
    auto& handles = dev->keyboard->handles;
    handles.erase(std::remove(handles.begin(), handles.end(), dev), handles.end());
    freeInfo(dev->info);
    ::close(dev->wakeFd);
    delete dev;
}

static int deviceString(hid_device* dev, wchar_t* string, size_t maxlen, std::wstring KeyboardConfig::*member)
{
    Lock lock(state().mutex);
    if (!usableLocked(dev))
        return -1;
    return copyWide(member ? dev->keyboard->config.*member : std::wstring(), string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_manufacturer_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    return deviceString(dev, string, maxlen, &KeyboardConfig::manufacturer);
}

int HID_API_EXPORT_CALL hid_get_product_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    return deviceString(dev, string, maxlen, &KeyboardConfig::product);
}

int HID_API_EXPORT_CALL hid_get_serial_number_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    // The USB descriptor carries no serial; the keyboard's own one is a report.
    return deviceString(dev, string, maxlen, nullptr);
}

int HID_API_EXPORT_CALL hid_get_indexed_string(hid_device* dev, int, wchar_t*, size_t)
{
    return unsupported(dev);
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_get_device_info(hid_device* dev)
{
    Lock lock(state().mutex);
    if (!usableLocked(dev))
        return nullptr;
    if (!dev->info)
        dev->info = makeInfo(*dev->keyboard, dev->interfaceNumber);
    return dev->info;
}

HID_API_EXPORT const wchar_t* HID_API_CALL hid_error(hid_device* dev)
{
    Lock lock(state().mutex);
    return dev ? dev->error : state().globalError.c_str();
}

HID_API_EXPORT const struct hid_api_version* HID_API_CALL hid_version(void)
{
    static const hid_api_version version = {HID_API_VERSION_MAJOR, HID_API_VERSION_MINOR, HID_API_VERSION_PATCH};
    return &version;
}

HID_API_EXPORT const char* HID_API_CALL hid_version_str(void)
{
    return HID_API_VERSION_STR;
}

} // extern "C"
