#pragma once
// Errors of the imaging core: a number, a description and the operation that raised it, the way
// the image window shows them ("Error: " description, "Source: " source).
#include <QString>

namespace quendra {

struct ImagingError {
    long number = 0;
    QString description;
    QString source;

    bool isSet() const { return number != 0; }
    void clear() { *this = ImagingError{}; }
};

namespace imaging_errors {
// An operation stopped through the progress handler's cancel flag; commands end silently on it.
constexpr long Cancelled = -2147220838;
constexpr long InvalidArgument = 5;
constexpr long OutOfMemory = 7;
constexpr long FileNotFound = 53;
constexpr long FileAccess = 75;
constexpr long InvalidPicture = 481;
constexpr long NoImage = 91;
constexpr long NotSupported = 438;
constexpr long Download = 1001;
// The decoding process did not answer within its time (DecoderProcess.h).
constexpr long TookTooLong = 1002;
// The decoding process cannot be started: no picture can be opened.
constexpr long NoDecoder = 1003;
// The decoding process ended while it read the picture, twice, for no cause of the program's own.
constexpr long DecoderEnded = 1004;
}  // namespace imaging_errors

}  // namespace quendra
