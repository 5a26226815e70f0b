// Test fixture: a content folder with a loading scene, two market scenes and two main scenes, plus the
// market upgrade, its scene attribute and level scene changers.
#pragma once

#include "tests/Quenlo.Levels/ContentFolder.h"

namespace levelstest {

class LevelContentTest : public ContentFolderTest {
protected:
    LevelContentTest();
};

}  // namespace levelstest
