#pragma once

// UIResourceDefine: where the window templates are. A template is loaded by the name
// UIPrefabPath + windowPrefabPath's entry for its id; Invaild has no entry. Both are
// constants, so they are ready before any other code runs.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "framework/ui/window_id.h"

// A fixed map from window id to template name that keeps its entries in the order they were
// listed (the table is in the order windows were added, not by number).
class WindowPrefabTable {
public:
    using Entry = std::pair<WindowID, std::string_view>;
    static constexpr std::size_t kCount = 21;

    constexpr explicit WindowPrefabTable(std::array<Entry, kCount> entries) : entries_(entries) {}

    // The template name of id; none when the table has no entry for it.
    constexpr std::optional<std::string_view> find(WindowID id) const {
        for (const Entry& entry : entries_)
            if (entry.first == id) return entry.second;
        return std::nullopt;
    }
    constexpr bool contains(WindowID id) const { return find(id).has_value(); }
    constexpr std::size_t size() const { return entries_.size(); }
    constexpr auto begin() const { return entries_.begin(); }
    constexpr auto end() const { return entries_.end(); }

private:
    std::array<Entry, kCount> entries_;
};

class UIResourceDefine {
public:
    static constexpr std::string_view UIPrefabPath = "Windows/";

    static constexpr WindowPrefabTable windowPrefabPath{{{
        {WindowID::MainView, "MainView"},
        {WindowID::LoadingView, "LoadingView"},
        {WindowID::CommonTipView, "CommonTipView"},
        {WindowID::SettingView, "SettingView"},
        {WindowID::OfflineView, "OfflineView"},
        {WindowID::NetLoadingView, "NetLoadingView"},
        {WindowID::AdsLoadingView, "AdsLoadingView"},
        {WindowID::PhoneNameView, "PhoneNameView"},
        {WindowID::GuideView, "GuideView"},
        {WindowID::PhoneResearchView, "PhoneResearchView"},
        {WindowID::OfficeUpgradeView, "OfficeUpgradeView"},
        {WindowID::PhoneHistoryView, "PhoneHistoryView"},
        {WindowID::ShopView, "ShopView"},
        {WindowID::EmployeeView, "EmployeeView"},
        {WindowID::PhoneSettingView, "PhoneSettingView"},
        {WindowID::GmView, "GmView"},
        {WindowID::MarketView, "MarketView"},
        {WindowID::SeniorEmployeeView, "SeniorEmployeeView"},
        {WindowID::DrawCardView, "DrawCardView"},
        {WindowID::InvestmentView, "InvestmentView"},
        {WindowID::ToastView, "ToastView"},
    }}};
};
