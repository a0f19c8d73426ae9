#pragma once

namespace Lanternfall::Platform {

// Fills what the data facades declared for the trackers: the generator of the
// "sigma" waves of every new remote service, and the attribution and app-event
// trackers told of achieved chapters and the tutorial. What is already
// installed stays.
class TrackerServices {
 public:
  static void Install();
};

}  // namespace Lanternfall::Platform
