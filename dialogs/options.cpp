/*
 * Two question screens settle how a motion's surfaces will be drawn, writing each answer straight
 * into the caller's variables. The first picks the body origin and the height of the cutting
 * plane. The second takes the resulting fixed-height flag and tests the motion's derived laws to
 * decide which questions still make sense, so the first has to run before it. A single key answers
 * each choice, and numbers that are out of range are asked for again.
 */
#include "dialogs/options.h"

#include <string>

#include "dialogs/detail/dialog_text.h"
#include "kinematics/kinematics.h"
#include "model/numtext.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/panels.h"

using namespace dialogs_detail;

// On entry bodyOrigin must already hold the barycentre, since the text presents it as such;
// sectionHeight needs no value, being overwritten here.
void ReferenceSystemDialog(Vec3& bodyOrigin, bool& fixedHeightChosen, double& sectionHeight) {
  ClearViewPort();
  ShowFreeMemory();
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetColor(WHITE);
  WindowTitle(" Sist.  di  rif. ");
  StatusLine(1, "Modifica delle condizioni di default", 14, 3);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);

  Say(40, "Che origine solidale si desidera scegliere ?");
  Say(60, "Il baricentro è (" + RealText(bodyOrigin.x) + "," + RealText(bodyOrigin.y) + "," +
              RealText(bodyOrigin.z) + ")");
  Say(80, "L'attuale origine è il baricentro,");
  Say(100, "si desidera cambiare ? (S/N)");
  if (ReadOneKey() == 'S') InputPoint3D("Nuova origine :", bodyOrigin, 5, 15);
  // Set after the origin is settled and before the next question, which shows it as the current
  // height: an origin typed with z = 4 offers 4, and that stays unless the answer is 'S'.
  sectionHeight = bodyOrigin.z;

  WindowTitle("Quota del piano ");
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  // Say centres its text only through the current justification, so this is set again after each
  // title.
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  Say(120, "Si desidera cambiare la quota di intercettazione del-");
  Say(140, "l'asse nel sist. di rif. fisso <" + RealText(sectionHeight) + "> (S/N)");
  fixedHeightChosen = ReadOneKey() == 'S';
  if (fixedHeightChosen) InputReal("Nuova quota fissa :", sectionHeight, 15, 3);
}

// Every path sets polhodeMode and heightColours; polhodeTimeOrigin changes only when overlaid
// polhodes are chosen.
void OptionsDialog(bool fixedHeightChosen, const Motion& motionIn, PolhodeMode& polhodeMode,
                   bool& heightColours, double& polhodeTimeOrigin, int16_t& heightStep) {
  const Motion motion = motionIn;
  FlushKeyboard();
  const RateMotion rates = DeriveMotion(motion);
  const bool plane = IsPlaneMotion(motion, rates);
  // A fixed height rules out the questions only for a motion that is not plane; a plane one is
  // still asked about its polhodes. This return leaves heightStep as it came.
  if ((fixedHeightChosen && !plane) || IsTranslation(motion)) {
    heightColours = false;
    polhodeMode = PolhodeMode::kSeparate;
    return;
  }
  StatusLine(1, "Opzioni", 13, 4);
  ClearViewPort();
  ShowFreeMemory();
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);

  if (plane) {
    WindowTitle("    Polari      ");
    SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
    SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
    Say(60, "Il moto è piano, sono definite sia la");
    Say(80, "base che la rulletta.                ");
    Say(120, "Polari Sovrapposte o Distinte ? (S/D)", LIGHTCYAN);
    polhodeMode = ReadOneKey() == 'S' ? PolhodeMode::kOverlaid : PolhodeMode::kSeparate;
    if (polhodeMode == PolhodeMode::kOverlaid) {
      // Zero is accepted; -1 beeps, shows the message and asks again.
      for (;;) {
        InputReal("Coord. temporale origine <3>", polhodeTimeOrigin, 15, 3);
        if (polhodeTimeOrigin >= 0) break;
        RefusalBeep();
        MessageBox(Utf8ToCp437("Non posso risalire prima dell'origine dei tempi"));
      }
    }
  } else {
    polhodeMode = PolhodeMode::kSeparate;
  }

  // A null rate for z means the origin keeps its height, so there would be no bands to tell apart.
  if (fixedHeightChosen || plane || IsNullLaw(rates.laws[kLawZ])) {
    heightColours = false;
  } else {
    WindowTitle(" Quote e colori ");
    SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
    SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
    Say(20, "E' possibile rappresentare la curva intersezione");
    Say(40, "della rigata fissa con un piano orizzontale ");
    Say(60, "passante per l'origine solidale associando ad ");
    Say(80, "intervalli di quota diversi un colore differente.");
    Say(120, "Colori diversi per quote distinte ? (S/N)", LIGHTGREEN);
    heightColours = ReadOneKey() == 'S';
    if (heightColours) {
      for (;;) {
        InputInteger("Passo per la quota <10>:", heightStep, 5, 15);
        if (heightStep >= 1) break;
        RefusalBeep();
        MessageBox("Il passo della quota deve essere positivo");
      }
    }
  }
  // When the step was not asked for, a 0 from the caller becomes 1; a typed step is already at
  // least 1.
  if (heightStep == 0) heightStep = 1;
}
