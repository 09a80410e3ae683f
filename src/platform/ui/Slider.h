#pragma once
// A value between minValue and maxValue, shown by filling `fillImage` to the fraction and by
// placing `handle` at it, and set by pressing or dragging along the slider.
//
// Setting the value clamps it to the range (and rounds it for `wholeNumbers`); when the
// stored value changes, `onValueChanged` is raised, but only while the slider is active and
// enabled, so loading and cloning never call game code.
#include "platform/core/EventHook.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace hantu {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
 public:
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<Image> fillImage;
  Ref<RectTransform> handle;
  EventHook onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  float value() const { return value_; }
  // 0..1 across the range; 0 for an empty range.
  float normalizedValue() const;

  // Values that are not finite are refused with a warning.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  void setNormalizedValue(float fraction);
  // The value is clamped into a changed range at once.
  void setMinValue(float v);
  void setMaxValue(float v);
  void setWholeNumbers(bool on);

  void onCreate() override;
  void onEnable() override { refreshVisuals(); }

 protected:
  void pressed(const PointerEvent& e) override { followPointer(e); }
  void dragged(const PointerEvent& e) override { followPointer(e); }

 private:
  float normalise(float v) const;
  void store(float v, bool notify);
  void followPointer(const PointerEvent& e);
  void refreshVisuals();

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

}  // namespace hantu
