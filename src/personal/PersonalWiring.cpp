#include "personal/PersonalWiring.h"

#include <QComboBox>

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

// The method list in run mode: the editing controls hidden, the run command and the list of
// methods shown, every method name once in alphabetical order.
void putInRunMode(const QImage& radiograph)
{
    auto& digitising = Forms::get<frmPicturaPersonal>();
    digitising.Picture1->setPicture(radiograph);

    auto& autori = Forms::show<FrmAutori>();
    for (QWidget* w : {static_cast<QWidget*>(autori.List1), static_cast<QWidget*>(autori.List2),
                       static_cast<QWidget*>(autori.Command1), static_cast<QWidget*>(autori.Command2),
                       static_cast<QWidget*>(autori.cmdAdd), static_cast<QWidget*>(autori.cmdDelete),
                       static_cast<QWidget*>(autori.Command7), static_cast<QWidget*>(autori.Text1)})
        w->setVisible(false);
    autori.Data1->setVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(autori.Command8), static_cast<QWidget*>(autori.Label1),
                       static_cast<QWidget*>(autori.Label2), static_cast<QWidget*>(autori.Combo2)})
        w->setVisible(true);

    digitising.cboX->clear();
    digitising.cboY->clear();

    autori.Combo2->clear();
    autori.Data1->MoveLast();
    const int n = autori.Data1->RecordCount();
    for (int i = 0; i < n; ++i) {
        if (autori.Data1->EOF_())
            autori.Data1->MoveFirst();
        autori.Combo2->addItem(autori.Text1->text());
        autori.Data1->MoveNext();
    }
    autori.Combo2->model()->sort(0);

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
    // The landmark library, the method list and the run of a method are not built yet: the
    // start menu's method button and "More Analysis" stay disabled.
    links::showLandmarkLibrary.setNotBuilt();
    links::enterRunMode.setNotBuilt();
    links::pointStore = []() -> intake::PointStoreRows& {
        static StoreRows rows;
        return rows;
    };
    links::erasePersonalPointsAndEnd = [] { Forms::get<frmMisure>().CANCELLAPUNTIPERSONAL(); };
    links::emptyPictures = [] {
        auto& digitising = Forms::get<frmPicturaPersonal>();
        auto& traceP = Forms::get<frmTraceP>();
        for (PictureBox* p : {digitising.Picture1, digitising.Picture2, traceP.Picture1, traceP.Picture2,
                              traceP.Picture3})
            p->clearPicture();
    };
}

void wireStandIns()
{
    links::showLandmarkLibrary = [] { Forms::show<frmPuntiBase>(); };
    links::enterRunMode = &putInRunMode;
}

}  // namespace quendra::personal
