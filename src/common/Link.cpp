/*
 * Keeps a process-wide list of the live links so the unset ones can be named; each link joins it
 * when constructed, leaves it when destroyed, and reports its unset calls here.
 */
#include "common/Link.h"

#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace quendra {

namespace {
std::vector<const LinkBase*>& registry()
{
    // Built on first use, so a link constructed before other statics still finds the list ready.
    static std::vector<const LinkBase*> links;
    return links;
}
}  // namespace

LinkBase::LinkBase(const char* name) : name_(name)
{
    registry().push_back(this);
}

LinkBase::~LinkBase()
{
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void LinkBase::reportUnset() const
{
    Q_ASSERT_X(false, name_, "link called before the composition root filled it");
    qCritical("Quendra: the link %s is not set; the call does nothing", name_);
}

void linkWithoutResult(const char* name)
{
    qFatal("Quendra: the link %s is not set and has no result to give", name);
}

QStringList unsetLinks()
{
    QStringList names;
    for (const LinkBase* l : registry())
        if (!l->isSet())
            names << QString::fromLatin1(l->name());
    names.sort();
    return names;
}

}  // namespace quendra
