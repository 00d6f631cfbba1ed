#pragma once
// The vocabulary of every entity class's Undo: the kinds of undo action records and the flag
// changes of a flag record (kind UNDO_FLAG). The undo list that records them is built on the
// entity model.

enum UndoActionType : int {
    UNDO_MIN_ACTION_TYPE = 0,
    UNDO_PTS = 1,
    UNDO_FLAGS = 2,
    UNDO_REMOVE = 3,
    UNDO_XFORM = 4,
    UNDO_FLAG = 5,
    UNDO_MISC_DATA = 6,
    UNDO_LINKS = 7,
    UNDO_UNGROUP = 8,
    UNDO_REPLACE_LINKS = 9,
    UNDO_VIEW = 10,
    UNDO_REDO_DELETE = 11,
    UNDO_LAYER_VISIBLE = 12,
    UNDO_LAYER_WORK = 13,
    UNDO_LAYER_REMOVE = 14,
    UNDO_ACURVE_COPY = 15,
    UNDO_BBOX = 16,
    UNDO_MAX_ACTION_TYPE = 17,
};

enum UndoFlagType : int {
    UNDO_FLG_NONE = 0,
    UNDO_FLG_DELETE = 1,
    UNDO_FLG_CONSUME = 2,
    UNDO_FLG_BLANK = 3,
    UNDO_FLG_UNBLANK = 4,
    UNDO_FLG_RELEASE = 5,
    UNDO_FLG_DESELECT = 6,
    UNDO_FLG_POINTS_ON = 7,
    UNDO_FLG_POINTS_OFF = 8,
    UNDO_FLG_DIRECTION = 9,
    UNDO_FLG_SUBTYPE = 10,
    UNDO_FLG_LAYER = 11,
    UNDO_FLG_NORMALS_ON = 12,
    UNDO_FLG_NORMALS_OFF = 13,
    UNDO_FLG_TRANSPARENT = 14,
    UNDO_FLG_SURF_POINTS = 15,
    UNDO_FLG_CURVATURE_ON = 16,
    UNDO_FLG_CURVATURE_OFF = 17,
    // Add flags of UNDO_REMOVE records.
    UNDO_ADD_ASIS = 18,
    UNDO_ADD_REPLACEMENT = 19,
};
