#pragma once

#include <string>
#include <vector>

namespace liftload {

// What an ad load asks the network for. The game names only the devices that must be served
// test ads; it sends no keywords and no targeting.
class AdRequest {
 public:
  // The network's marker for an emulator, accepted wherever a test device id is.
  static constexpr const char* TEST_DEVICE_SIMULATOR = "SIMULATOR";

  class Builder {
   public:
    Builder& AddTestDevice(const std::string& deviceId);
    AdRequest Build() const;

   private:
    std::vector<std::string> testDevices_;
  };

  // In the order they were added.
  const std::vector<std::string>& testDevices() const { return testDevices_; }

 private:
  std::vector<std::string> testDevices_;
};

}  // namespace liftload
