#pragma once

// The names of the named messages. The values are fixed: saved data and other modules refer
// to them by number.

#include <cstdint>

namespace Message {

enum class MessageName : std::int32_t {
    OnWindowShow = 0,
    OnWindowClose = 1,
    ChangeLanguageAction = 2,
    UserTypeChangeAction = 3,
    CashChangedAction = 4,
    DiamondChangedAction = 5,
    StudyPointChangedAction = 6,
    HireEmployees = 7,
    DismissalEmployees = 8,
    OfficeUpgradeAction = 9,
    SetCompanyInfo = 10,
    PhoneDesignBaseGuide = 11,
    ShowSaleData = 12,
    PhoneDesignChange = 13,
    PlayCollectCurrencyEffect = 14,
    FactoryUpgradeAction = 15,
    CapacityUpgradeAction = 16,
};

}  // namespace Message
