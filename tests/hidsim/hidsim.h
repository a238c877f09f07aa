#pragma once
// Control side of the simulated keyboard. The library that carries these
// functions also exports the hidapi C API (hidapi 0.13, <hidapi/hidapi.h>);
// code under test calls that API as it would call hidraw, and the test drives
// the keyboards through the functions below.
//
// Behaviour in brief:
// - hid_enumerate lists every plugged keyboard's interface `interfaceNumber`
//   and, when `extraInterfaces` is set, interfaces 0 and 1 of the same device
//   (distinct paths) that a caller must skip.
// - Like hidraw, every open handle of a device gets its own copy of each input
//   report, queued from the moment the handle was opened.
//   As with hidraw, a handle keeps at most 64 unread reports (replies not yet
//   readable included); reports beyond that are dropped for that handle.
// - Every output report written through hid_write is recorded with a
//   monotonic time stamp, then answered as the keyboard would (see Replies).
// - Replies and injected reports are queued with a "readable from" time, so a
//   late reply is just a report that becomes readable later; hid_read and
//   hid_read_timeout never return a report before its time.
// - After unplug the device leaves the enumeration; reads and writes on its
//   open handles return -1 and hid_error reports "Device unplugged".
// - As with hidraw, a read blocked on a handle holds nothing that another
//   thread needs: it may write to the same handle meanwhile, and a close ends
//   the blocked read with -1 ("Device closed") before the handle goes.
//
// - Handle numbers count the opens of one keyboard on any of its interfaces,
//   from 0. Handles of the extra interfaces read nothing and their writes are
//   neither recorded nor answered.
//
// Replies (to each output report, by byte 1; byte 0 of every reply is 0x01):
//   0x01 hand-shake   -> input 0x01, [5]=1, [6]=gameMode
//                       (with [15]=0x88, the enumeration's first reply)
//   0x0D information  -> input 0x0D with the firmware text in [6..63], then an
//                       input report with the build-date text in [6..63]
//   0x15 serial       -> input 0x15 with the serial number in [6..37]
//                       (zeros when the keyboard has none)
//   0x16 write serial -> stores [6..37] as the serial number, input 0x16 ack
//   0x0A / 0x02       -> keyboard / side light-mode list: mode numbers, 0xA5,
//                       speed maximum, brightness maximum
//   anything else     -> recorded only
// A request carries the length byte [5] of its command (0x20 for 0x16, 0 for
// the inquiries); replies carry their payload length in [5] (0x01: 1, 0x0D:
// 58, 0x15: 0x20, mode lists: their byte count). An output report whose [5]
// is not that of the request, such as a reply passed back unchanged, is
// recorded and not answered.
// A ReplyBehaviour applies to every reply of its command (both of 0x0D);
// its textOverride replaces the firmware text (0x0D) or the serial (0x15).

#include "keyboardIdentity.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hidsim {

using Report = std::array<uint8_t, 64>;

struct KeyboardConfig {
    std::string path;                  // empty: a unique path is made up
    uint16_t vendorId = keyboardIdentity::vendorId;
    uint16_t productId = keyboardIdentity::productId;
    int interfaceNumber = keyboardIdentity::vendorInterfaceNumber;
    bool extraInterfaces = true;       // also list interfaces 0 and 1
    std::wstring manufacturer = L"Quorix Simulated";
    std::wstring product = L"Gaming Keyboard";
    std::string firmwareText = "x,y,Board26,z";
    std::string buildDate = "Nov  3 2020,07:52:49";
    std::string serialNumber;          // 32 characters, or empty for none
    uint8_t gameMode = 0;
    std::vector<uint8_t> keyboardModes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20};
    uint8_t keyboardSpeedMax = 4;
    uint8_t keyboardBrightnessMax = 4;
    std::vector<uint8_t> sideModes = {0, 1, 2, 3, 4};
    uint8_t sideSpeedMax = 4;
    uint8_t sideBrightnessMax = 4;
    std::string openError;             // non-empty: hid_open_path fails and
                                       // hid_error(NULL) returns this text
};

// How the keyboard answers one output command (byte 1).
struct ReplyBehaviour {
    int delayMs = 0;                   // the reply becomes readable this late
    bool drop = false;                 // no reply at all
    int wrongCommand = -1;             // >= 0: the reply's byte 1 is this value
    std::string textOverride;          // non-empty: text replies carry this text
};

struct Written {
    uint64_t timeNs;                   // steady clock, see nowNs()
    Report data;
    int handle;                        // which open handle wrote it (0, 1, ...)
};

// Adds a keyboard (plugged in) and returns its id.
int addKeyboard(const KeyboardConfig& config = KeyboardConfig());
// Unplugs a keyboard: it leaves the enumeration and its handles fail.
void unplug(int id);
// Plugs an unplugged keyboard in again under the same path, keeping its
// configuration, serial number and record. Handles opened before the unplug
// stay failed, as with a real device node that went away.
void plug(int id);
// Removes every keyboard and record; open handles fail from then on.
void reset();

std::string path(int id);
int openHandleCount(int id);
std::string serialNumber(int id);      // the serial number the keyboard holds now
// The keyboard's vendor interface lets the next `afterOpens` opens through,
// then refuses `count` (hid_open_path returns null, errno EBUSY, hid_error
// "Device or resource busy"), then opens again as usual.
void refuseOpens(int id, int count, int afterOpens = 0);
// When each open of the vendor interface was tried (nowNs), refused ones too.
std::vector<uint64_t> openAttempts(int id);
// The numbers of the keyboard's open vendor handles on which a read has
// blocked, waiting for input.
std::vector<int> waitingHandles(int id);
// While held, a read on the handle returns nothing and does not time out,
// as when the thread that waits on it is not run; a close still ends it.
void holdReads(int id, int handle, bool hold);
// The numbers of the keyboard's open vendor handles on which a read is
// blocked right now (held ones included).
std::vector<int> blockedReads(int id);
// The next `count` reads on the handle, or one blocked on it now, end as
// hidraw's do when a signal handler runs on the reading thread: -1, errno
// EINTR, hid_error "hid_read_timeout: error while polling: Interrupted system
// call". The handle stays usable.
void interruptReads(int id, int handle, int count = 1);

void setReplyBehaviour(int id, uint8_t command, const ReplyBehaviour& behaviour);
// The game-mode byte of later hand-shake replies (the user toggled it on the
// keyboard).
void setGameMode(int id, uint8_t gameMode);
// Each later write to the keyboard takes this long before it returns (0: at
// once), as a USB interrupt write returns once its transfer is done; the
// report counts as written, and is answered, when the write returns. Other
// handles and reads are not held meanwhile.
void setWriteTime(int id, int milliseconds);

// Queues an input report to every open handle of the keyboard; returns the
// time (nowNs) from which it is readable.
uint64_t inject(int id, const Report& report, int delayMs = 0);
// Convenience: a 0x04 key-state report (modifier byte, up to six usages).
uint64_t injectKeys(int id, uint8_t modifiers, const std::vector<uint8_t>& usages);

// Every report written to the keyboard since it was added or last cleared.
// Kept only while keepWritten is on.
std::vector<Written> written(int id);
// Reports still on their way land after a clear: a test of the program
// clears through transporttest::forgetWrittenOnceOut, once its transport has
// written everything queued before.
void clearWritten(int id);
// Whether written() and waitWritten() see the reports written from now on
// (on by default). A process where nothing asks for them turns it off, so a
// long run does not keep every report it ever wrote.
void keepWritten(bool keep);

struct WrittenTo {
    int keyboard;
    Written written;
};
// While on (off by default), every report written to any keyboard is also
// held for the next takeWritten(), which hands it out once and forgets it:
// a reader that takes regularly holds, and copies, only what is new.
void collectWritten(bool collect);
// The reports written since the last take, over every keyboard, in the order
// they were written.
std::vector<WrittenTo> takeWritten();
// While on (off by default), each input report a read hands out is noted:
// when it became readable (what inject returned) and when the read took it,
// so a benchmark can tell the wait for the reader from the reader's own work,
// and the report itself, so a test can tell which reports a reader took.
struct ReadOf {
    int keyboard;
    int handle;
    uint64_t readableNs;
    uint64_t readNs;
    Report data;
};
void collectReads(bool collect);
// The reads noted since the last take, in the order they happened.
std::vector<ReadOf> takeReads();
// Waits until `done` holds for the reports written so far, or the timeout
// passes; returns whether it held.
bool waitWritten(int id, const std::function<bool(const std::vector<Written>&)>& done, int timeoutMs);

// How often reads on the keyboard's handles looked at their queue since the
// keyboard was added: once per hid_read or hid_read_timeout call and once
// more each time a blocked read woke. A reader that polls or wakes without
// cause shows up here.
int readPasses(int id);

// The most unread input reports an open handle of the keyboard holds, of
// those a reader may take from (all but the ones only written through): 0
// once every reader has taken everything queued so far. Tests wait on it
// instead of guessing how long a reader needs.
int unreadReports(int id);

// Counts of hid_init and hid_exit calls since the last reset().
int initCount();
int exitCount();

uint64_t nowNs();

// Runs `start` once, the first time this process enumerates or opens a
// device; a process that never looks for a keyboard never runs it.
void onFirstUse(void (*start)());

} // namespace hidsim
