// A label of Qt's own made by a smart pointer's helper.
#include <memory>

void probe()
{
    auto l = std::make_unique<QLabel>();
    (void)l;
}
