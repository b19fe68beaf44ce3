// A SANE backend for the scanner tests that stops answering: sane_read() (and, for the device
// named "cancel", sane_cancel()) waits as a hung driver would. Loaded by SANE's dll backend as
// "stall" when its folder is on LD_LIBRARY_PATH. It lists no devices, so listings are unchanged;
// "stall:read" and "stall:cancel" open by name. A hung call returns after five seconds, longer
// than any wait of the tests, so a later scan of the same test program waits for it briefly.
//
// "stall:finishing" reads on a thread of its own, as many drivers do: the thread hands over the
// whole page at once and then goes on working a little (as a real one frees its buffers). The
// read that takes the page's last bytes is where such drivers stop their thread by force; one
// stopped in the middle of its work takes the memory allocator's lock with it and hangs the
// program. This one reports an I/O error there instead, so the harm shows at once and every time.
#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

struct Handle {
    Handle(bool hangsInCancel, bool readsOnOwnThread) : hangInCancel(hangsInCancel), ownThread(readsOnOwnThread) {}
    bool hangInCancel = false;
    bool ownThread = false;
    // ownThread: the page handed over by the thread, how much of it was read, whether the thread
    // has finished its work.
    std::thread reader;
    std::atomic<int> produced{0};
    std::atomic<bool> finished{false};
    int sent = 0;
};
Handle readHandle{false, false};
Handle cancelHandle{true, false};
Handle finishingHandle{false, true};

constexpr int kPageBytes = 64;

void stopReader(Handle& h)
{
    if (h.reader.joinable())
        h.reader.join();
}

SANE_Option_Descriptor countOption = {
    SANE_NAME_NUM_OPTIONS, SANE_TITLE_NUM_OPTIONS, SANE_DESC_NUM_OPTIONS, SANE_TYPE_INT,
    SANE_UNIT_NONE, sizeof(SANE_Word), SANE_CAP_SOFT_DETECT, SANE_CONSTRAINT_NONE, {nullptr}};

void hang()
{
    std::this_thread::sleep_for(std::chrono::seconds(5));
}

}  // namespace

extern "C" {

SANE_Status sane_stall_init(SANE_Int* version, SANE_Auth_Callback)
{
    if (version)
        *version = SANE_VERSION_CODE(1, 0, 0);
    return SANE_STATUS_GOOD;
}

void sane_stall_exit() {}

SANE_Status sane_stall_get_devices(const SANE_Device*** list, SANE_Bool)
{
    static const SANE_Device* none[] = {nullptr};
    *list = none;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_stall_open(SANE_String_Const name, SANE_Handle* h)
{
    if (std::strcmp(name, "read") == 0)
        *h = &readHandle;
    else if (std::strcmp(name, "cancel") == 0)
        *h = &cancelHandle;
    else if (std::strcmp(name, "finishing") == 0)
        *h = &finishingHandle;
    else
        return SANE_STATUS_INVAL;
    return SANE_STATUS_GOOD;
}

void sane_stall_close(SANE_Handle) {}

const SANE_Option_Descriptor* sane_stall_get_option_descriptor(SANE_Handle, SANE_Int n)
{
    return n == 0 ? &countOption : nullptr;
}

SANE_Status sane_stall_control_option(SANE_Handle, SANE_Int n, SANE_Action action, void* value,
                                      SANE_Int* info)
{
    if (info)
        *info = 0;
    if (n == 0 && action == SANE_ACTION_GET_VALUE) {
        *static_cast<SANE_Word*>(value) = 1;
        return SANE_STATUS_GOOD;
    }
    return SANE_STATUS_INVAL;
}

SANE_Status sane_stall_get_parameters(SANE_Handle, SANE_Parameters* p)
{
    p->format = SANE_FRAME_GRAY;
    p->last_frame = SANE_TRUE;
    p->bytes_per_line = 8;
    p->pixels_per_line = 8;
    p->lines = 8;
    p->depth = 8;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_stall_start(SANE_Handle handle)
{
    auto& h = *static_cast<Handle*>(handle);
    if (h.ownThread) {
        stopReader(h);
        h.produced = 0;
        h.finished = false;
        h.sent = 0;
        h.reader = std::thread([&h] {
            h.produced = kPageBytes;
            // Still busy (on the processor, not waiting in a call) for a moment after the page.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
            while (std::chrono::steady_clock::now() < until) {
            }
            h.finished = true;
        });
    }
    return SANE_STATUS_GOOD;
}

SANE_Status sane_stall_read(SANE_Handle handle, SANE_Byte* data, SANE_Int max, SANE_Int* length)
{
    *length = 0;
    auto& h = *static_cast<Handle*>(handle);
    if (h.ownThread) {
        if (h.sent >= kPageBytes)
            return SANE_STATUS_EOF;
        const int n = std::min(max, h.produced.load() - h.sent);
        if (h.sent + n >= kPageBytes) {
            // The page's last bytes: a real driver stops its thread here, whatever it is doing.
            const bool stoppedMidWork = !h.finished;
            stopReader(h);
            if (stoppedMidWork)
                return SANE_STATUS_IO_ERROR;
        }
        std::memset(data, 0x80, size_t(n));
        h.sent += n;
        *length = n;
        return SANE_STATUS_GOOD;
    }
    if (h.hangInCancel) {
        // The whole page at once, then the end: the hang comes when the scan is closed.
        static thread_local int sent = 0;
        if (sent >= 64) {
            sent = 0;
            return SANE_STATUS_EOF;
        }
        const int n = max < 64 - sent ? max : 64 - sent;
        std::memset(data, 0x80, size_t(n));
        sent += n;
        *length = n;
        return SANE_STATUS_GOOD;
    }
    hang();
    return SANE_STATUS_IO_ERROR;
}

void sane_stall_cancel(SANE_Handle h)
{
    if (static_cast<Handle*>(h)->hangInCancel)
        hang();
    stopReader(*static_cast<Handle*>(h));
}

SANE_Status sane_stall_set_io_mode(SANE_Handle, SANE_Bool)
{
    return SANE_STATUS_UNSUPPORTED;
}

SANE_Status sane_stall_get_select_fd(SANE_Handle, SANE_Int*)
{
    return SANE_STATUS_UNSUPPORTED;
}

}  // extern "C"
