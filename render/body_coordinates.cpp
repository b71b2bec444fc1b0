/*
 * Draws a framed, titled screen of the solid at rest, writes each projectable vertex's body
 * coordinates beside it, and blocks until a key is read. Nested scopes hold the saved colour,
 * background, text and fill settings, so they are put back only after that key press. The solid
 * and its labels share one shifted origin and one view, which keeps each label beside its vertex.
 */
#include "render/body_coordinates.h"

#include <cassert>
#include <string>

#include "model/numtext.h"
#include "platform/compiler.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/saved_settings.h"
#include "render/projection.h"
#include "render/scene.h"

namespace {

// Row of the title frame's lower edge: the title is clipped to rows 3 to 32 and the picture starts
// at row 34, so neither overwrites the edge.
constexpr int kTitleBandBottom = 33;
constexpr int kFrameColour = YELLOW;
constexpr int kBackground = BLUE;

}  // namespace

void ShowBodyCoordinates(const ViewSettings& view, Solid solid) {
  assert(ViewInRange(view));
  const Vec3& bodyOrigin = view.bodyOrigin;
  {
    SavedColour colour;
    SavedBkColour background;
    SavedTextSettings text;
    SetColor(kFrameColour);
    SetBkColor(kBackground);
    const int maxX = GetMaxX();
    const int maxY = GetMaxY();
    Rectangle(2, 2, maxX - 2, kTitleBandBottom);
    Rectangle(1, 1, maxX - 1, maxY - 1);
    {
      SavedFill fill;
      SetViewPort(3, 3, maxX - 3, kTitleBandBottom - 1, true);
      SetFillStyle(INTERLEAVE_FILL, MAGENTA);
      // The seed is relative to the viewport, so it is screen pixel (5, 5); the fill stops at the
      // frame's colour.
      FloodFill(2, 2, kFrameColour);
      SetColor(GetMaxColor());
      SetTextJustify(CENTER_TEXT, CENTER_TEXT);
      SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 2);
      OutTextXY(maxX / 2, 12, "Coordinate solidali dell'oggetto.");

      SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
      SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
      // Below the title band, clipped, so a tall body loses its top rather than covering it.
      SetViewPort(0, kTitleBandBottom + 1, maxX, maxY, true);
      SetColor(kFrameColour);
      ViewSettings shown = view;
      // A plan view, 'L', also becomes axonometric here.
      if (shown.viewMode != 'P') shown.viewMode = 'A';
      const Vec3 raised{bodyOrigin.x, bodyOrigin.y, bodyOrigin.z + 10.0};
      DrawSolid(shown, raised, solid);

      SetColor(GetMaxColor());
      for (VertexNode* v = solid; v != nullptr; v = v->next) {
        ProjectedPoint at = ExactInView(shown, raised + v->position);
        // A vertex without a finite projection gets no label.
        if (!at.defined || !at.Finite()) continue;
        ScreenPoint s = at.Rounded();
        KL_GCC_FALSE_RESTRICT_BEGIN
        OutTextXY(s.x + 5, s.y - 15,
                  "(" + WholeText(v->position.x) + "," + WholeText(v->position.y) + "," +
                      WholeText(v->position.z) + ")");
        KL_GCC_FALSE_RESTRICT_END
      }
      // Any key goes on; an arrow is taken whole, so that the animation does not get its
      // scan code.
      ReadKeyPress();
    }
  }
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}
