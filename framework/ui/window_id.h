#pragma once

// The windows of the UI by id. The numbers are fixed (templates and saved navigation refer to
// them); the gaps are ids that were retired.

#include <cstdint>

enum class WindowID : std::int32_t {
    Invaild = 0,
    MainView = 1,
    LoadingView = 2,
    CommonTipView = 3,
    SettingView = 4,
    OfflineView = 5,
    NetLoadingView = 6,
    AdsLoadingView = 7,
    PhoneNameView = 9,
    GuideView = 10,
    PhoneResearchView = 12,
    OfficeUpgradeView = 17,
    PhoneHistoryView = 18,
    ShopView = 21,
    ToastView = 22,
    EmployeeView = 24,
    PhoneSettingView = 25,
    GmView = 26,
    MarketView = 27,
    SeniorEmployeeView = 28,
    DrawCardView = 29,
    InvestmentView = 30,
};
