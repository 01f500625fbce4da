#include <gtest/gtest.h>

#include "transport/constituent_sweep.hpp"

namespace pelmaridon {
namespace {

/// The faces of a column whose open layers are `layers`: layer K carries a flow of K.
struct NumberedFaces {
  Range layers_;
  Range layers() const { return layers_; }
  Face operator()(int K) const {
    Face face{};
    face.direction = 1;
    face.flow = K;
    return face;
  }
};

/// A column keeps the faces of its open layers and reads as closed faces everywhere else, also
/// where the layers open before have since closed.
TEST(FaceColumn, ReadsTheOpenFacesAndClosedOnesElsewhereAsTheOpenLayersMove) {
  constexpr int layers = 12;
  FaceColumn column(layers);
  for (const Range open : {Range{2, 11}, Range{4, 6}, Range{1, 12}, Range{7, 7}, Range{}}) {
    column.take(NumberedFaces{open});
    for (const int K : one_to(layers)) {
      const Face face = column(K);
      EXPECT_EQ(face.flow, open.contains(K) ? K : 0) << K << " of " << open.first;
      EXPECT_EQ(face.direction, open.contains(K) ? 1 : 0) << K << " of " << open.first;
    }
  }
  column.close();
  for (const int K : one_to(layers)) EXPECT_EQ(column(K).flow, 0) << K;
}

#ifdef PELMARIDON_CHECK_BOUNDS
/// A column is stored through raw pointers. In the build that checks every index, a store past its
/// last layer is caught before it lands in whatever lies beyond; other builds do not check.
TEST(FaceColumnDeathTest, AStorePastTheLastLayerIsCaughtWhereIndicesAreChecked) {
  constexpr int layers = 6;
  EXPECT_DEATH(
      {
        FaceColumn column(layers);
        column.take(NumberedFaces{{3, layers + 1}});
      },
      "index 7 is outside 1..6");
}
#endif

}  // namespace
}  // namespace pelmaridon
