// A throttle of one repeated analytics event: once reported, the event waits DELAY_TIME seconds of
// game time before it may be reported again.
#pragma once

namespace Vexa {

class WaitLogEvent {
public:
    static constexpr float DELAY_TIME = 5;

    explicit WaitLogEvent(int requestType = 0) : m_requestType(requestType) {}

    void Update(float deltaTime) {
        if (waitTime > 0) waitTime -= deltaTime;
    }
    void AddDelayTime() { waitTime += DELAY_TIME; }
    bool IsReadyLogEvent() const { return waitTime <= 0; }
    void RemoveTime() { waitTime = 0; }

    float waitTime = 0;
    int m_requestType;  // which event it throttles: 0 for the interstitials' "not loaded"
};

}  // namespace Vexa
