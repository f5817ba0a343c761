// The headless device lives in this folder; this file keeps the library non-empty until it does.
namespace liftload {
int headlessPlaceholder = 0;
}  // namespace liftload
