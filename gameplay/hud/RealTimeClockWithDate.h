#pragma once
// The phone's clock: the date and weekday of when the scene started, and the time of day, each frame.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/DeviceClock.h"
#include "engine/ui/UI.h"

namespace game {

class RealTimeClockWithDate final : public engine::Component {
    ENGINE_COMPONENT(RealTimeClockWithDate)
public:
    engine::Ref<engine::Text> m_Time;
    engine::Ref<engine::Text> m_Date;
    engine::Ref<engine::Text> m_Day;
    engine::LocalDateTime currentTime;

    void Awake() override;
    void Start() override;
    void Update() override;

    // "MMMM dd, yyyy", the weekday's name and "hh:mm:ss tt", in the device's culture.
    static std::string FormatDate(const engine::LocalDateTime& t, const engine::Culture& c);
    static std::string FormatDay(const engine::LocalDateTime& t, const engine::Culture& c);
    static std::string FormatTime(const engine::LocalDateTime& t, const engine::Culture& c);
};

}  // namespace game
