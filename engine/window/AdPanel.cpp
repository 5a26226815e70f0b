/*
 * Draws the simulated publisher SDK's two screens in immediate mode: each frame it asks the SDK
 * what is up, draws that, and passes button presses straight back. It keeps no state of its own.
 * The button rectangles come from static functions of the display size, so the drawing and outside
 * callers agree on where they are. Without an SDK in the runtime, Draw does nothing.
 */
#include "engine/window/AdPanel.h"

#include <imgui.h>

#include <cmath>

#include "engine/core/Types.h"
#include "engine/services/SimulatedPublisherSdk.h"

namespace engine::window {

namespace {
constexpr float kMargin = 16.f;
constexpr float kButtonWidth = 110.f, kButtonHeight = 44.f;

bool ButtonAt(const char* label, const Rect& r) {
    // The cursor position is relative to the window, which matches display coordinates only
    // because the ad window sits at 0, 0.
    ImGui::SetCursorPos(ImVec2(r.x, r.y));
    return ImGui::Button(label, ImVec2(r.width, r.height));
}
}  // namespace

Rect AdPanel::CloseButton(float width, float) {
    // Top right corner: on an 800 wide display x is 800 - 110 - 16 = 674.
    return {width - kButtonWidth - kMargin, kMargin, kButtonWidth, kButtonHeight};
}

Rect AdPanel::SkipButton(float width, float height) {
    // Centred near the bottom: at 800 by 600 this is x = 345 and y = 600 - 44 - 32 = 524.
    return {(width - kButtonWidth) * 0.5f, height - kButtonHeight - kMargin * 2.f, kButtonWidth, kButtonHeight};
}

void AdPanel::Draw(Runtime& runtime, float width, float height) {
    SimulatedPublisherSdk* sdk = SimulatedPublisherSdk::Find(runtime);
    if (!sdk) return;
    if (auto ad = sdk->CurrentAd()) {
        // Set on every frame with no condition, so the window follows a resized display.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(width, height));
        ImGui::SetNextWindowBgAlpha(0.94f);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.f);
        const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
        if (ImGui::Begin("##ad", nullptr, flags)) {
            const char* title = ad->kind == AdKind::RewardedVideo ? "Rewarded video" : "Interstitial";
            const ImVec2 size = ImGui::CalcTextSize(title);
            ImGui::SetCursorPos(ImVec2((width - size.x) * 0.5f, height * 0.4f));
            ImGui::TextUnformatted(title);
            char countdown[32];
            // Rounded up, so 0.2 seconds left still reads "1 s" and zero appears only when the
            // time is used up.
            std::snprintf(countdown, sizeof countdown, "%d s", static_cast<int>(std::ceil(ad->secondsLeft)));
            const ImVec2 cs = ImGui::CalcTextSize(countdown);
            ImGui::SetCursorPos(ImVec2((width - cs.x) * 0.5f, height * 0.4f + size.y * 2.f));
            ImGui::TextUnformatted(countdown);
            if (ButtonAt("Close", CloseButton(width, height)))
                sdk->Close();
            else if (ButtonAt("Skip", SkipButton(width, height)))
                sdk->Skip();
        }
        // ImGui wants End after every Begin, whatever Begin returned, and the style pushed above
        // must be popped on the same path.
        ImGui::End();
        ImGui::PopStyleVar();
    }
    if (sdk->IsSettingsPanelOpen()) {
        ImGui::SetNextWindowPos(ImVec2(width * 0.5f, height * 0.5f), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
        bool open = true;
        if (ImGui::Begin("Ad settings", &open, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
            // A reference, so the widgets below edit the SDK's settings in place.
            auto& s = sdk->Settings();
            ImGui::Checkbox("rewarded videos fill", &s.rewardedVideo.fills);
            ImGui::Checkbox("interstitials fill", &s.interstitial.fills);
            ImGui::DragFloat("interstitial interval (s)", &s.interstitialInterval, 1.f, 0.f, 600.f);
            if (ImGui::Button("Close")) open = false;
        }
        ImGui::End();
        // The title bar's close box and the Close button both clear open; the SDK is told once,
        // after the window has ended.
        if (!open) sdk->CloseSettingsPanel();
    }
}

}  // namespace engine::window
