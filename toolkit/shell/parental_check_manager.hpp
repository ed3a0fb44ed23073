#pragma once
/// `ParentalCheckManager`: the scene's parental gate. Every action that
/// leaves the game asks it first: its panel shows "a + b ?" (or "-", "x")
/// and numbered answer buttons; each press reports to the waiting caller
/// whether it was the right answer.
///
/// - Set-up (`Awake`): a second gate destroys its own object. The first one
///   becomes `Instance()`, draws its canvas above everything (order 32767),
///   finds `panel` (its object's first child), `question` (the first text on
///   an object named "question", any case) and `answer` (every text under
///   the objects whose names contain "answer", any case, in hierarchy order,
///   each text once), and hides the panel.
/// - `NewControl` while a check is open is ignored: the new caller never
///   hears back. Otherwise it stores the caller, shows the panel, draws the
///   question and watches the panel: once it is hidden (the scene closes it),
///   or the gate is disabled, the gate is idle again.
/// - `ButtonAnswer(id)` calls the waiting caller for every press while the
///   check is open, `pass` true exactly for the right answer.
/// - Answers: a and b in [1, 9); "+" always, "-" only when b < a, "x" only
///   when a or b is 2 or 5. The right text shows the result, every other text
///   a distinct number in [1, 45) that is not the result; texts beyond the
///   distinct numbers available stay empty. Without answer texts no answer is
///   right (an error is logged).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/ui/text.hpp"

namespace Oskavel::Tools {

class ParentalCheckManager : public engine::MonoBehaviour {
 public:
  using Datas = std::vector<engine::Handle<engine::Object>>;
  using ControlCheck = std::function<void(bool pass)>;
  using ControlCheck_Datas = std::function<void(bool pass, const Datas& datas)>;

  /// The registered gate; when none is, the first gate in the loaded scenes
  /// (which registers), or none.
  [[nodiscard]] static ParentalCheckManager* Instance();

  void NewControl(ControlCheck check);
  void NewControl(ControlCheck_Datas check, Datas d);
  void ButtonAnswer(int id);
  /// Opens `url` through the application once the scene's gate passes;
  /// nothing when the scene has no gate.
  static void OpenBehindGate(std::string url);

  ControlCheck cb;
  ControlCheck_Datas cb_d;
  Datas datas;
  engine::Handle<engine::GameObject> panel;
  engine::Handle<engine::Text> question;
  std::vector<engine::Handle<engine::Text>> answer;
  int idGoodAnswers = -1;
  /// 0 idle, 1 a plain check open, 2 a check with data open.
  int type = 0;
  bool init = false;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(engine::Fields<ParentalCheckManager>& f);

 private:
  void Setup();
  void Open(int kind);
  void CreateAnswers();
  void Reset();
  engine::Routine WaitForPanelClosed();

  engine::RoutineHandle _watch;
};

}  // namespace Oskavel::Tools
