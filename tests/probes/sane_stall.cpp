// A SANE backend for the scanner tests that stops answering: sane_read() (and, for the device
// named "cancel", sane_cancel()) waits as a hung driver would. Loaded by SANE's dll backend as
// "stall" when its folder is on LD_LIBRARY_PATH. It lists no devices, so listings are unchanged;
// "stall:read" and "stall:cancel" open by name. A hung call returns after five seconds, longer
// than any wait of the tests, so a later scan of the same test program waits for it briefly.
#include <sane/sane.h>
#include <sane/saneopts.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

struct Handle {
    bool hangInCancel = false;
};
Handle readHandle;
Handle cancelHandle{true};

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

SANE_Status sane_stall_start(SANE_Handle)
{
    return SANE_STATUS_GOOD;
}

SANE_Status sane_stall_read(SANE_Handle h, SANE_Byte* data, SANE_Int max, SANE_Int* length)
{
    *length = 0;
    if (static_cast<Handle*>(h)->hangInCancel) {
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
