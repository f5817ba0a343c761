/*
 * Collects test device ids in a builder and copies them into each request, leaving the builder
 * reusable.
 */
#include "platform/ad_request.h"

namespace liftload {

AdRequest::Builder& AdRequest::Builder::AddTestDevice(const std::string& deviceId) {
  testDevices_.push_back(deviceId);
  return *this;
}

AdRequest AdRequest::Builder::Build() const {
  AdRequest request;
  request.testDevices_ = testDevices_;
  return request;
}

}  // namespace liftload
