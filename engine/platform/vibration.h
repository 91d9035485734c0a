#pragma once

// Touch feedback: a short buzz of the device where it has one (a phone, through its
// browser). A desktop has none, and there the request is only counted.

namespace engine {

// Asks for a buzz of `milliseconds`; false where the platform cannot buzz.
bool vibrate(int milliseconds);
// How many buzzes the game has asked for so far, on any platform.
int vibrations_asked();

}  // namespace engine
