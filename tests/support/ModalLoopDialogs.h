#pragma once
// Scripted dialogs whose boxes turn an event loop of their own while they are open, as real
// modal boxes do: whatever the event loop would run meanwhile (an announcement of a change of
// patient, a posted call) runs inside the box. Every box opened while another was still open is
// recorded, so a test sees one box stacked over another for one command.
//
//   auto& dlg = test::modalLoopDialogs();   // installed as the dialog service, failures -> gtest
//   ... the command ...
//   EXPECT_TRUE(dlg.stacked().isEmpty()) << dlg.stacked().join('\n').toStdString();
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "platform/ScriptedDialogs.h"

namespace quendra::test {

class ModalLoopDialogs : public ScriptedDialogs {
public:
    MsgResult msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override
    {
        const Open open(*this, text);
        return ScriptedDialogs::msgBox(text, buttons, icon, title);
    }
    InputBoxResult inputBox(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        const Open open(*this, prompt);
        return ScriptedDialogs::inputBox(prompt, title, defaultText);
    }
    UnsavedAnswer askUnsaved(const UnsavedQuestion& question, const QString& title, const QStringList& buttons) override
    {
        const Open open(*this, question.text);
        return ScriptedDialogs::askUnsaved(question, title, buttons);
    }

    // "<box> over <box>" for every box opened while another was open.
    const QStringList& stacked() const { return m_stacked; }
    void clearStacked() { m_stacked.clear(); }

private:
    // A box on screen: the event loop turns once inside it (what is posted runs there) before it
    // is answered.
    class Open {
    public:
        Open(ModalLoopDialogs& d, const QString& text) : m_d(d)
        {
            if (!d.m_open.isEmpty())
                d.m_stacked << QStringLiteral("\"%1\" over \"%2\"").arg(text, d.m_open.last());
            d.m_open << text;
            QEventLoop loop;
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
            loop.exec();
        }
        ~Open() { m_d.m_open.removeLast(); }
        Open(const Open&) = delete;
        Open& operator=(const Open&) = delete;

    private:
        ModalLoopDialogs& m_d;
    };

    QStringList m_open;
    QStringList m_stacked;
};

// Installs a fresh ModalLoopDialogs as the dialog service; an unexpected dialog fails the test.
inline ModalLoopDialogs& modalLoopDialogs()
{
    auto owned = std::make_unique<ModalLoopDialogs>();
    ModalLoopDialogs& d = *owned;
    d.setFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    Dialogs::install(std::move(owned));
    return d;
}

}  // namespace quendra::test
