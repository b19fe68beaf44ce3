#pragma once
// A link: a call that goes up the layers (a window asking for a window of another subsystem, a
// port reaching the windows that serve it). The composition root fills every link at start-up;
// calling one that is not filled is a fault of the wiring, never a silent no-op: a debug build
// stops at once, a release build says so on the error output and returns an empty result.
//
// Every link registers itself under its name, so one check (unsetLinks()) finds any link the
// composition root forgot.
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>
#include <utility>

namespace quendra {

class LinkBase {
public:
    explicit LinkBase(const char* name);
    LinkBase(const LinkBase&) = delete;
    // Assigning a link copies its target, never its name.
    LinkBase& operator=(const LinkBase&) { return *this; }
    virtual ~LinkBase();

    const char* name() const { return name_; }
    virtual bool isSet() const = 0;

protected:
    // Reports a call of an unset link (fatal in a debug build).
    void reportUnset() const;

private:
    const char* name_;
};

// The names of every link in the program that is not filled.
QStringList unsetLinks();

template <class Sig>
class Link;

template <class R, class... A>
class Link<R(A...)> final : public LinkBase {
public:
    explicit Link(const char* name) : LinkBase(name) {}
    Link& operator=(const Link& other)
    {
        LinkBase::operator=(other);
        f_ = other.f_;
        return *this;
    }

    Link& operator=(std::function<R(A...)> f)
    {
        f_ = std::move(f);
        return *this;
    }
    bool isSet() const override { return bool(f_); }
    explicit operator bool() const { return isSet(); }
    void clear() { f_ = nullptr; }

    R operator()(A... args) const
    {
        if (f_)
            return f_(std::forward<A>(args)...);
        reportUnset();
        if constexpr (std::is_void_v<R>)
            return;
        else if constexpr (std::is_default_constructible_v<R>)
            return R{};
        else
            unsetWithoutResult();
    }

private:
    [[noreturn]] void unsetWithoutResult() const;
    std::function<R(A...)> f_;
};

[[noreturn]] void linkWithoutResult(const char* name);

template <class R, class... A>
void Link<R(A...)>::unsetWithoutResult() const
{
    linkWithoutResult(name());
}

}  // namespace quendra
