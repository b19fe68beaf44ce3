/*
 * Plays the Demos menu's rotator and perspective spin on a full-screen stage. The one playing
 * DemoAnimation lives in g_running and owns its stage window, a repeating timer and its frames.
 * Each tick draws the frame at g_frameIndex, which every animation shares. Each run function first
 * ends any playing animation and asks about resizing a picture more than 500 pixels wide or high.
 * It then builds the frames while drawing progress on the stage, and only after that starts the
 * timer. Once the stop flag is set or the stage is gone, the next tick stops the timer and deletes
 * the animation after the tick has returned.
 */
#include "imaging/AnimatedOverlays.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "imaging/DemoStage.h"
#include "imaging/core/DemoTexts.h"
#include "imaging/EffectsCommands.h"
#include "imaging/core/CommandValues.h"
#include "imaging/core/DemoFrames.h"
#include "imaging/core/ops/Demos.h"
#include "platform/CommandWait.h"
#include "platform/Dialogs.h"

namespace quendra::imaging {

namespace {

namespace AnimT = texts::demos;

// Tests read and write this through animationFrameIndex(), and start() does not reset it, so tick
// wraps it on its own.
int g_frameIndex = 0;

// One playing animation: its own frames, its show window, its timer.
class DemoAnimation {
public:
    enum class Kind { Rotator, Spin };
    // The stage is held by a QPointer: if the window is destroyed elsewhere, the pointer turns
    // null and the next tick ends the animation instead of drawing on it.
    DemoAnimation(Kind kind, bool* stop) : m_kind(kind), m_stop(stop)
    {
        m_stage = new DemoStage(stop, false, Qt::white);
        m_timer.setSingleShot(false);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    // Destroying the animation closes its stage, so runStopAnimations and endAnimation also take
    // the window off the screen.
    ~DemoAnimation()
    {
        m_timer.stop();
        if (m_stage)
            m_stage->close();
    }
    DemoStage* stage() const { return m_stage.data(); }
    Kind kind() const { return m_kind; }
    std::vector<QImage> frames;
    // Clearing the stage wipes the progress text and the frames drawn while building before
    // playing begins.
    void start(int intervalMs)
    {
        if (m_stage)
            m_stage->clear();
        m_timer.setInterval(intervalMs);
        m_timer.start();
    }
    int interval() const { return m_timer.interval(); }
    void tick();

private:
    Kind m_kind;
    bool* m_stop;
    QPointer<DemoStage> m_stage;
    QTimer m_timer;
};

std::unique_ptr<DemoAnimation> g_running;

void endAnimation()
{
    // released after the timer's own call has returned
    if (DemoAnimation* a = g_running.release())
        QTimer::singleShot(0, [a] { delete a; });
}

void DemoAnimation::tick()
{
    if ((m_stop && *m_stop) || !m_stage) {
        m_timer.stop();
        if (g_running.get() == this)
            endAnimation();
        return;
    }
    const int n = int(frames.size());
    if (n == 0)
        return;
    // With 36 frames, an index of 36 left by the last tick, or any index from an earlier and
    // longer animation, wraps to 0.
    if (g_frameIndex < 0 || g_frameIndex >= n)
        g_frameIndex = 0;
    const QImage& f = frames[size_t(g_frameIndex)];
    m_stage->clear();
    // Rotator frames are centred on the stage, while spin frames are placed from spinTimerPlace,
    // computed from the index and the frame count.
    const QPoint at = m_kind == Kind::Rotator
                          ? demo::centredPosition(f.size(), m_stage->stageSize())
                          : demo::spinFramePosition(demo::spinTimerPlace(g_frameIndex, n), f.size(), m_stage->stageSize());
    m_stage->drawPicture(at, f);
    ++g_frameIndex;
}

// The question before a large picture is animated; false when the command ends here.
bool sizeQuestion(ImagingDocument& doc, const ErrorSink& raise)
{
    // A picture of at most 500 by 500 goes on without a question. After Yes, the command goes on
    // only if a picture remains and its size actually changed, so a cancelled resize ends it. No
    // keeps the full size, and Cancel ends the command.
    if (doc.width() <= 500 && doc.height() <= 500)
        return true;
    switch (Dialogs::msgBox(AnimT::rotatorTooLarge, MsgButtons::YesNoCancel, MsgIcon::Question, AnimT::rotatorTitle)) {
    case MsgResult::Yes: {
        const QSize before(doc.width(), doc.height());
        runEffectsCommand(doc, 2, raise);  // the Effects menu's "&Resize"
        return !doc.noImage() && QSize(doc.width(), doc.height()) != before;
    }
    case MsgResult::No:
        return true;
    default:
        return false;
    }
}

QString percentText(int step)
{
    // A step counts half frames, 72 in all for the rotator's 36 frames: step 36 gives 36 / 72 *
    // 100 = 50, shown as " 50%".
    return QStringLiteral(" ") + QString::number(int(ops::roundHalfEven(step / 72.0 * 100))) + QStringLiteral("%");
}

// How many images the spin draws: asked again until the answer is 1..400; nothing on Cancel or
// an empty answer.
std::optional<int> askImageCount()
{
    for (;;) {
        const InputBoxResult a = Dialogs::inputBox(AnimT::spinCount, QString(), AnimT::spinDefault);
        if (a.cancelled || a.text.trimmed().isEmpty())
            return std::nullopt;
        // The check uses the number read from the start of the answer after rounding, so a
        // fraction is rounded before the 1..400 test.
        const double v = ops::roundHalfEven(command::leadingNumber(a.text));
        if (v >= 1 && v <= 400)
            return int(v);
    }
}

}  // namespace

void runStopAnimations()
{
    // The animation is destroyed at once, stopping its timer and closing its stage; when none is
    // playing, nothing happens.
    g_running.reset();
}

bool animationRunning() { return g_running != nullptr; }
DemoStage* animationStage() { return g_running ? g_running->stage() : nullptr; }
int animationFrameCount() { return g_running ? int(g_running->frames.size()) : 0; }
int animationIntervalMs() { return g_running ? g_running->interval() : 0; }
// This returns a reference, so tests can choose the frame the next tick draws.
int& animationFrameIndex() { return g_frameIndex; }
void animationTick()
{
    if (g_running)
        g_running->tick();
}

void runRotator(ImagingDocument& doc, const DemoHost& host, const ErrorSink& raise)
{
    runStopAnimations();  // one animation at a time
    if (!sizeQuestion(doc, raise))
        return;
    // The flag is cleared only after the size question, so a stop left over from an earlier
    // animation does not end this one.
    if (host.stop)
        *host.stop = false;
    g_running = std::make_unique<DemoAnimation>(DemoAnimation::Kind::Rotator, host.stop);
    DemoAnimation* anim = g_running.get();
    anim->stage()->showFullScreenStage();
    // frames larger than the screen are made to fit it
    const QImage picture = demo::fitRotatorToScreen(doc.picture(), anim->stage()->stageSize());
    // The document's type is kept when fitting left the size unchanged; a scaled picture takes the
    // type typeOf gives its QImage.
    const ImageType type = picture.size() == QSize(doc.width(), doc.height()) ? doc.type() : typeOf(picture);
    const int side = demo::rotatorSide(picture.width(), picture.height());
    auto stopped = [&host] { return host.stop && *host.stop; };
    // the building gives the rest of the program its turn twice a frame: a click ends it, and
    // another command may end this animation or close its window meanwhile
    auto gone = [&] { return stopped() || g_running.get() != anim || !anim->stage(); };
    // nothing but the stage takes input meanwhile; a close box anywhere stops the building
    CommandWait wait(anim->stage(), [&host] {
        if (host.stop)
            *host.stop = true;
    });
    // Each of the 36 frames writes two progress lines, at y = 30 * i before the frame is made and
    // y = 30 * i + 15 after it; frame 10 writes " 28%" at 300 and " 29%" at 315.
    for (int i = 0; i < 36; ++i) {
        anim->stage()->drawText(QPoint(0, 30 * i), percentText(2 * i), 12);
        wait.turn();
        if (gone())
            break;
        ImagingError err;
        const QImage frame = demo::rotatorFrame(picture, type, i, side, err);
        anim->stage()->drawText(QPoint(0, 30 * i + 15), percentText(2 * i + 1), 12);
        wait.turn();
        if (gone())
            break;
        if (frame.isNull())
            continue;  // a frame that fails is left out
        anim->frames.push_back(frame);
        anim->stage()->drawPicture(demo::centredPosition(frame.size(), anim->stage()->stageSize()), frame);
    }
    if (g_running.get() != anim)
        return;  // another animation took over meanwhile
    // A stop during building breaks the loop but still reaches this point; the first tick then
    // sees the flag and ends the animation.
    anim->start(25);
}

void runPerspectiveSpin(ImagingDocument& doc, const DemoHost& host, const ErrorSink& raise)
{
    runStopAnimations();
    if (!sizeQuestion(doc, raise))
        return;
    // The count is asked only after the size question, so a cancelled resize never shows the count
    // box.
    const std::optional<int> count = askImageCount();
    if (!count)
        return;
    if (host.stop)
        *host.stop = false;
    g_running = std::make_unique<DemoAnimation>(DemoAnimation::Kind::Spin, host.stop);
    DemoAnimation* anim = g_running.get();
    DemoStage* stage = anim->stage();
    stage->showFullScreenStage();
    const QImage picture = demo::fitSpinToScreen(doc.picture(), stage->stageSize());
    ImagingError err;
    // Each frame is drawn on the stage as spinFrames makes it, which serves as the progress
    // display.
    std::vector<demo::SpinFrame> frames = demo::spinFrames(picture, *count, [stage](const demo::SpinFrame& f) {
        stage->clear();
        stage->drawPicture(demo::spinFramePosition(f.place, f.image.size(), stage->stageSize()), f.image);
    }, err);
    // An empty list means the building failed. The animation is ended before the message, which
    // falls back to the operation's name when spinFrames set no error.
    if (frames.empty()) {
        runStopAnimations();
        Dialogs::msgBox(err.isSet() ? err.description : ops::info(ops::OpId::Perspective).name, MsgButtons::OK,
                        MsgIcon::None);
        return;
    }
    // Only the images are kept; tick recomputes each frame's place from the frame index and the
    // count.
    for (demo::SpinFrame& f : frames)
        anim->frames.push_back(std::move(f.image));
    anim->start(100);
}

}  // namespace quendra::imaging
