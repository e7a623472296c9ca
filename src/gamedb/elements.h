// Every element class at once, for code that creates or inspects elements of any class.
#pragma once

#include "gamedb/anim.h"
#include "gamedb/class_registry.h"
#include "gamedb/db.h"
#include "gamedb/effect.h"
#include "gamedb/element.h"
#include "gamedb/game_file_reader.h"
#include "gamedb/image.h"
#include "gamedb/imlist.h"
#include "gamedb/screen.h"
#include "gamedb/shape.h"
#include "gamedb/text.h"
