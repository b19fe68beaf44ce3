#include "personal/PersonalWiring.h"

#include "common/NumberText.h"
#include "intake/core/PointStoreCopy.h"
#include "personal/FrmAutori.h"
#include "personal/frmMisure.h"
#include "personal/frmPicturaPersonal.h"
#include "personal/frmPuntiBase.h"
#include "personal/frmTraceP.h"
#include "personal/core/PointStore.h"
#include "personal/port/PersonalLinks.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

namespace quendra::personal {

namespace {

// The method editor in run mode: the editing controls hidden, the method picker and the run
// command shown, every method name once in alphabetical order.
void putInRunMode(const QImage& radiograph)
{
    auto& digitising = Forms::get<frmPicturaPersonal>();
    digitising.Picture1->setPicture(radiograph);
    auto& autori = Forms::get<FrmAutori>();
    autori.enterRunMode();
    Forms::show<FrmAutori>();
    digitising.cboX->clear();
    digitising.cboY->clear();
    // The personal tracing form shows the age through the age model; loading it is all it needs.
    Forms::get<frmTraceP>();
}

// The point store as the copy of the built-in landmarks uses it. The copy gives the landmark
// record's texts as the user's locale shows them; the store keeps numbers in their stored form.
struct StoreRows : intake::PointStoreRows {
    PointStore store;
    bool contains(qint64 key) override { return store.contains(key); }
    void add(qint64 key, const QString& x, const QString& y) override
    {
        const auto sx = storedFromDisplay(x);
        const auto sy = storedFromDisplay(y);
        if (!sx || !sy)
            return;  // not a number: nothing to offer the personal analyses
        if (!store.insertIfAbsent(key, *sx, *sy))
            Dialogs::msgBox(store.lastError(), MsgButtons::OK, MsgIcon::Critical);
    }
};

}  // namespace

void wirePort()
{
    links::hideDigitising = [] {
        if (auto* digitising = Forms::ifLoaded<frmPicturaPersonal>())
            Forms::hide(*digitising);
    };
    links::showLandmarkLibrary = [] { Forms::show<frmPuntiBase>(); };
    links::enterRunMode = &putInRunMode;
    links::pointStore = []() -> intake::PointStoreRows& {
        static StoreRows rows;
        return rows;
    };
    links::erasePersonalPointsAndEnd = [](const std::function<void()>& alongWith) {
        Forms::get<frmMisure>().CANCELLAPUNTIPERSONAL(alongWith);
    };
    links::emptyPictures = [] {
        auto& digitising = Forms::get<frmPicturaPersonal>();
        auto& traceP = Forms::get<frmTraceP>();
        for (PictureBox* p : {digitising.Picture1, digitising.Picture2, traceP.Picture1, traceP.Picture2,
                              traceP.Picture3})
            p->clearPicture();
    };
}

}  // namespace quendra::personal
