// A login item set by hand: what it reports, how the next requests end.
#pragma once

#include "platform/login_item.h"

namespace quillet {

class FakeLoginItem final : public LoginItem {
public:
    Look look() const override
    {
        ++reads;
        return current;
    }
    Expected<Done, QString> registerItem() override;
    Expected<Done, QString> unregisterItem() override;

    Look current;
    // A registration the system still wants approved.
    bool registerNeedsApproval = false;
    // When set, the next request fails with it and changes nothing.
    QString failure;
    mutable int reads = 0;
    int registers = 0;
    int unregisters = 0;
};

} // namespace quillet
