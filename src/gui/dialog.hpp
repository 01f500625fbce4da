#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gui/dialog_template.hpp"

namespace pelmaridon {

/// What one control shows. Each kind of control uses the members that apply to it.
struct ControlState {
  std::string text;
  bool enabled = true;
  int position = 0;  ///< of a progress bar, 0 to 100

  friend bool operator==(const ControlState&, const ControlState&) = default;
};

using DialogState = std::map<ControlId, ControlState>;

struct FieldText {
  ControlId id = no_id;
  std::string text;
};

/// A dialog on the screen. All calls come on the thread of the modal run.
class DialogView {
 public:
  DialogView() = default;
  DialogView(const DialogView&) = delete;
  DialogView& operator=(const DialogView&) = delete;
  virtual ~DialogView() = default;

  /// Brings the screen up to date. The first call makes the dialog appear.
  virtual void show(const DialogState& state) = 0;

  /// Serves the user for the length of one frame, or until a button is pressed. The close box and
  /// the Escape key count as a button with the identifier `no_id`.
  virtual std::optional<ControlId> wait_for_press() = 0;
};

/// The state of a dialog's controls, which any thread may read and set.
///
/// Setting a control only stores a value, and the modal run shows the latest values once a frame.
/// So a thread may set them as often as it likes: it never waits for the screen, and no queue
/// grows.
class Dialog {
 public:
  using Callback = std::function<void(ControlId)>;

  /// Longer texts are cut.
  static constexpr int longest_text = 1000;

  explicit Dialog(const DialogTemplate& layout);

  /// A field shows its text without trailing blanks.
  void set_text(ControlId id, std::string_view text);
  /// Sets several fields at once, so that no frame shows only some of them changed.
  void set_texts(std::span<const FieldText> texts);
  void set_enabled(ControlId id, bool enabled);
  void set_position(ControlId id, int position);
  void end_modal_run();

  [[nodiscard]] DialogState state() const;

  // The rest belongs to the thread of the modal run.

  /// A button's callback is called when it is pressed; that of the dialog itself when the modal
  /// run begins, before anything is shown.
  void set_callback(ControlId id, Callback callback);

  /// Returns after `end_modal_run`, or when a button without a callback is pressed.
  void run_modal(DialogView& view);

 private:
  void press(ControlId button);
  [[nodiscard]] bool ended() const;

  ControlId id_;
  std::map<ControlId, Callback> callbacks_;

  mutable std::mutex mutex_;  ///< guards the members below
  DialogState state_;
  bool ended_ = false;
};

}  // namespace pelmaridon
