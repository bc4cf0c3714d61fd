// The publisher's bundle in the page: when data/SDKBundle/Publisher.json names a publisher, the game's
// ads run on the ad placement API (Vexa::PlacementAdNetwork, its calls and callbacks through
// web/publisher.js), the consent platform's answer is recorded, and every analytics event also goes
// to the analytics tag and the pixel. The page loads their scripts after the first frame. Without a
// publisher nothing changes: the local ad card and the console.
#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

struct SessionSetup;

// Reads the publisher's file and, for a publisher, sets the session up on its network and consent.
void UsePublisher(SessionSetup& setup);
// An ad covers the page: the game takes no step and no input until it ends.
bool PublisherAdOnScreen();
// "publisher" of the page's report: what the ads stand at, for tests and the curious.
nlohmann::json PublisherReport();
// One analytics record ("analytics" or "appevent"), handed to the page's tags.
void ForwardToPublisher(std::string_view kind, std::string_view event, const nlohmann::json& arguments);
