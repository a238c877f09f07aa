// The floor of the key-answer benchmark under load: the least a program can
// do on the simulated keyboard. It opens the keyboard's vendor interface, blocks
// in hid_read_timeout and writes the answering key report at once, nothing
// else. Built on the real hidapi backend and run with the simulated keyboard
// preloaded, like the program it is compared with. Runs until SIGTERM.

#include "keyboardIdentity.h"

#include <hidapi/hidapi.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onTerm(int)
{
    g_stop = 1;
}

std::string keyboardPath()
{
    std::string path;
    hid_device_info* devices = hid_enumerate(keyboardIdentity::vendorId, keyboardIdentity::productId);
    for (hid_device_info* d = devices; d && path.empty(); d = d->next) {
        if (d->interface_number == keyboardIdentity::vendorInterfaceNumber)
            path = d->path;
    }
    hid_free_enumeration(devices);
    return path;
}

} // namespace

int main()
{
    std::signal(SIGTERM, onTerm);
    if (hid_init() != 0)
        return 1;
    const std::string path = keyboardPath();
    hid_device* device = path.empty() ? nullptr : hid_open_path(path.c_str());
    if (!device) {
        std::fprintf(stderr, "keypath floor: no keyboard\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    unsigned char in[64];
    while (!g_stop) {
        if (hid_read_timeout(device, in, sizeof in, 100) <= 0 || in[1] != 0x04)
            continue;
        unsigned char answer[64] = {0x01, 0x04, 0, 0, 0, 9};
        std::memcpy(answer + 6, in + 6, 8);
        hid_write(device, answer, sizeof answer);
    }
    hid_close(device);
    hid_exit();
    return 0;
}
