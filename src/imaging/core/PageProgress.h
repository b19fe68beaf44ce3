#pragma once
// The progress of reading a file of several pages: 0 before the first page (the progress box
// appears at once and can be cancelled from the start), each page's share after it, held below
// 100 until the read ends, and 100 when the read ends in any way (done, cancelled, failed), so a
// box shown at 0 is always taken down again. A file of one page reports nothing.
#include <QString>
#include <algorithm>

#include "imaging/ImagingTexts.h"
#include "imaging/core/ImageCodecs.h"

namespace quendra::codecs::detail {

class PageProgress {
public:
    PageProgress(const ProgressFn& progress, int pages) : m_progress(pages > 1 ? progress : ProgressFn()), m_pages(pages) {}
    PageProgress(const PageProgress&) = delete;
    PageProgress& operator=(const PageProgress&) = delete;
    ~PageProgress()
    {
        if (m_started) {
            bool ignored = false;
            m_progress(100, imaging::texts::loadingText(), ignored);
        }
    }

    // Before the first page; false when the user cancelled.
    bool start() { return report(0); }
    // After `done` pages; false when the user cancelled. The last page is told by the end's 100.
    bool pagesDone(int done)
    {
        return done >= m_pages || report(std::clamp(int(100LL * done / m_pages), 1, 99));
    }

private:
    bool report(int percent)
    {
        if (!m_progress)
            return true;
        m_started = true;
        bool cancel = false;
        m_progress(percent, imaging::texts::loadingText(), cancel);
        return !cancel;
    }

    ProgressFn m_progress;
    int m_pages;
    bool m_started = false;
};

}  // namespace quendra::codecs::detail
