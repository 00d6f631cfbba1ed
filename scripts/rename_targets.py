#!/usr/bin/env python3
"""Renames the CMake targets that still carry the names of the folders before the move to their
layer and module (layer_module[_suffix]), in every CMakeLists.txt, the cmake helpers, the
READMEs and docs, and the comments that name a target.

A target of the table below takes its new name. Any other name that starts with an old one
(a test program `<old>_<what>_tests`, a library added since) keeps its tail after the new name,
except for the few test programs below whose sources sit in another layer's module. A name that
starts like an old one but matches none is reported and nothing is written. Running it again
changes nothing, so it can be run after every merge of a branch that still uses old names.

  rename_targets.py [ROOT]          rename in the tree at ROOT (default: the repository)
  rename_targets.py --check [ROOT]  only list what would change; 1 when anything would
  rename_targets.py --files PATH..  rename in these files only (the sides of a merge conflict)

A merge of a branch that changed a line this renames conflicts there. For each such file F, the
common and the branch's sides renamed and merged again leave only the real conflicts:
  git show :1:F >base; git show :3:F >theirs; rename_targets.py --files base theirs
  git show :2:F >F; git merge-file F base theirs
"""
import os
import re
import shutil
import subprocess
import sys

LIBRARIES = {
    "kxbase": "foundation_basics",
    "kxini": "foundation_inifiles",
    "kxlog": "foundation_logging",
    "kxmath": "foundation_viewframes",
    "modeling_base_msglog": "foundation_applog",
    "modeling_base_strutil": "foundation_base_strutil",
    "modeling_base": "foundation_base",
    "modeling_files_fileio": "foundation_filestream",
    "modeling_math": "foundation_geometry",
    "modeling_math_view": "model_geometry_view",
    "modeling_math_entity": "model_geometry_entity",
    "modeling_base_iniutils": "foundation_inicache",
    "modeling_acis_kernel": "foundation_kernel",
    "modeling_acis_kernel_testing": "foundation_kernel_testing",
    "modeling_base_istring": "foundation_strings",
    "modeling_base_strformat": "foundation_textformat",
    "modeling_base_ticket": "foundation_ticket",
    "modeling_base_store": "foundation_toolstore",
    "modeling_base_units": "foundation_units",
    "modeling_cad_entities_curves_splinetext": "foundation_curves",
    "modeling_cad_entities_surfaces_nurbkit": "foundation_surfaces",
    "modeling_base_filemgr_folders": "foundation_filemgr",
    "modeling_macfiles_core": "platform_system_core",
    "modeling_macfiles": "platform_system",
    "modeling_macfiles_pdf": "platform_system_pdf",
    "modeling_macfiles_movie": "platform_system_movie",
    "modeling_macfiles_demodlg": "interaction_system",
    "modeling_macfiles_scrap": "model_system",
    "modeling_macfiles_demo": "app_windemo",
    "modeling_display": "model_views",
    "modeling_display_dsp": "model_views_dsp",
    "modeling_display_rgbtable": "model_views_rgbtable",
    "modeling_display_envmap": "model_views_envmap",
    "modeling_display_drawsettings": "model_windows",
    "modeling_display_views": "display_views",
    "modeling_display_window": "display_windows",
    "modeling_display_palwindows": "display_windows_palwindows",
    "modeling_display_docwindow": "display_views_docwindow",
    "modeling_cad_entities_dcmcolors": "model_annotations_dcmcolors",
    "modeling_cad_entities_misc": "model_annotations",
    "modeling_cad_entities_misc_texttools": "tools_annotations",
    "modeling_cad_entities_dcmfrustum": "model_annotations_dcmfrustum",
    "modeling_cad_entities_curves": "model_curves",
    "modeling_cad_entities_curves_util": "model_curves_util",
    "modeling_cad_entities_curves_tools": "tools_curves",
    "modeling_dimensions": "model_dimensions",
    "modeling_dimensions_curvekinds": "model_dimensions_curvekinds",
    "modeling_cad_entities_core_cplane": "model_entities_cplane",
    "modeling_cad_entities_core": "model_entities",
    "modeling_cad_entities_core_meshtools": "tools_entities",
    "modeling_cad_entities_core_edit": "model_entities_edit",
    "modeling_cad_entities_core_pwapi": "model_entities_pwapi",
    "modeling_files": "model_exchange",
    "modeling_files_bmp": "model_exchange_bmp",
    "modeling_files_postscript": "model_exchange_postscript",
    "modeling_files_vector": "interaction_exchange_vector",
    "modeling_files_filters": "interaction_exchange",
    "modeling_files_pdffilter": "interaction_exchange_pdffilter",
    "modeling_files_iges": "model_exchange_iges",
    "modeling_files_igesfilter": "interaction_exchange_igesfilter",
    "modeling_files_rhino": "interaction_exchange_rhino",
    "modeling_files_partscript": "tools_exchange",
    "modeling_files_dwgkit": "model_exchange_dwgkit",
    "modeling_files_dxfread": "model_exchange_dxfread",
    "modeling_files_dxfwrite": "model_exchange_dxfwrite",
    "modeling_files_dxffilter": "interaction_exchange_dxffilter",
    "modeling_files_oldtoolkit": "model_exchange_olddxf",
    "modeling_files_archive3dm": "model_exchange_archive3dm",
    "modeling_files_archive3dm_testing": "model_exchange_archive3dm_testing",
    "modeling_files_clariscad": "model_exchange_clariscad",
    "modeling_files_clariscad_testing": "model_exchange_clariscad_testing",
    "modeling_files_lanrekread": "model_exchange_lanrek",
    "modeling_files_lanrekread_translate": "model_exchange_lanrek_translate",
    "modeling_files_pdfexport": "model_exchange_pdf",
    "modeling_base_filemgr": "model_filemgr",
    "modeling_base_filemgr_native": "model_filemgr_native",
    "modeling_base_filemgr_commands": "interaction_filemgr",
    "modeling_base_globals": "model_globals",
    "modeling_misc_inst": "model_instances",
    "modeling_acis": "model_modeler",
    "modeling_acis_native": "model_modeler_native",
    "modeling_acis_curves": "model_modeler_curves",
    "modeling_acis_features": "model_modeler_features",
    "modeling_acis_solids": "model_modeler_solids",
    "modeling_acis_sat": "model_modeler_sat",
    "modeling_preferences": "model_preferences",
    "modeling_preferences_drafting": "interaction_preferences",
    "modeling_photorender_engine": "model_render_engine",
    "modeling_photorender": "model_render",
    "modeling_photorender_decals": "model_render_decals",
    "modeling_photorender_world": "model_render_world",
    "modeling_dcm": "model_sketchsolver",
    "modeling_cad_entities_solids_entity": "model_solids_entity",
    "modeling_cad_entities_solids": "model_solids",
    "modeling_cad_entities_solids_asmtools": "tools_solids_asmtools",
    "modeling_cad_entities_solids_tools": "tools_solids",
    "modeling_cad_entities_surfaces_surf": "model_surfaces_surf",
    "modeling_cad_entities_surfaces_ssurf": "model_surfaces_ssurf",
    "modeling_cad_entities_surfaces": "model_surfaces",
    "modeling_cad_entities_surfaces_tools": "tools_surfaces",
    "modeling_undo": "model_undo",
    "modeling_drafting": "model_drawingviews",
    "modeling_drafting_tools": "interaction_drawingviews",
    "modeling_dialogs_pagelayout": "interaction_dialogs_pagelayout",
    "modeling_dialogs": "interaction_dialogs",
    "modeling_dialogs_render": "interaction_dialogs_render",
    "modeling_dialogs_drafting": "interaction_dialogs_drafting",
    "modeling_dialogs_drawing": "interaction_dialogs_drawing",
    "modeling_dialogs_dimension": "interaction_dialogs_dimension",
    "modeling_dialogs_files": "interaction_dialogs_files",
    "modeling_dialogs_inquiry": "interaction_dialogs_inquiry",
    "modeling_dialogs_palettes": "interaction_dialogs_palettes",
    "modeling_dialogs_explorer": "interaction_dialogs_explorer",
    "modeling_dialogs_xhatch": "interaction_dialogs_xhatch",
    "modeling_dialogs_convert": "interaction_dialogs_convert",
    "modeling_dialogs_dlglog": "interaction_dialogs_logs",
    "modeling_misc": "interaction_selection",
    "modeling_ui": "interaction_ui",
    "modeling_ui_popup": "interaction_ui_popup",
    "modeling_ui_shell": "interaction_ui_shell",
    "modeling_ui_cpuio": "interaction_ui_cpuio",
    "modeling_ui_events": "interaction_ui_events",
    "modeling_ui_expeval": "interaction_ui_expeval",
    "modeling_ui_quickbar": "interaction_ui_quickbar",
    "modeling_ui_snap": "interaction_ui_snap",
    "modeling_misc_corner": "tools_corners",
    "modeling_misc_xform": "tools_transform",
    "modeling_misc_verify": "tools_verify",
}

# Test programs named for the module their sources sit in rather than for their first library.
TESTS = {
    "modeling_display_render_tests": "display_views_render_tests",
    "modeling_display_repaint_tests": "display_views_repaint_tests",
    "modeling_files_dxf_tests": "interaction_exchange_dxf_tests",
    "modeling_cad_entities_solids_trim_tests": "tools_solids_trim_tests",
    "modeling_cad_entities_solids_profiletools_tests": "tools_solids_profile_tests",
    "modeling_cad_entities_solids_blendtools_tests": "tools_solids_blend_tests",
    "modeling_cad_entities_solids_sweeptools_tests": "tools_solids_sweep_tests",
}

# A word that starts like an old target name.
OLD_WORD = re.compile(r"(?<![A-Za-z0-9_])(?:modeling_[A-Za-z0-9_]*[A-Za-z0-9]|kx(?:base|ini|log|math)"
                      r"(?:_[A-Za-z0-9_]*[A-Za-z0-9])?)(?![A-Za-z0-9_])")
# The files that mention targets; the record of the folder move keeps the old folder names.
SUFFIXES = ("CMakeLists.txt", ".cmake", ".md", ".h", ".cpp", ".py", ".sh")
KEEP = {"scripts/layout_map.py", "scripts/layout_map.tsv", "scripts/rename_targets.py",
        "scripts/tests/check_targets_test.py"}


def new_name(old):
    """The new name of an old target name, or None when it matches no old library."""
    if old in TESTS:
        return TESTS[old]
    best = None
    for lib in LIBRARIES:
        if (old == lib or old.startswith(lib + "_")) and (best is None or len(lib) > len(best)):
            best = lib
    return None if best is None else LIBRARIES[best] + old[len(best):]


def rename_text(text):
    """The text with every old name replaced, and the old-looking names that match none."""
    unknown = set()

    def replace(match):
        new = new_name(match.group(0))
        if new is None:
            unknown.add(match.group(0))
            return match.group(0)
        return new

    return OLD_WORD.sub(replace, text), unknown


def files(root):
    listed = subprocess.run(["git", "-C", root, "ls-files"], capture_output=True, text=True,
                            check=True).stdout.split("\n")
    for path in listed:
        if path and path.endswith(SUFFIXES) and path not in KEEP:
            yield path


def rename_files(paths):
    status = 0
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text, unknown = rename_text(f.read())
        for word in sorted(unknown):
            print(f"{path}: {word} is an old-style target name in no table; add its library")
            status = 1
        if not unknown:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    return status


def main(argv):
    if argv[:1] == ["--files"]:
        return rename_files(argv[1:])
    check = argv[:1] == ["--check"]
    if check:
        argv = argv[1:]
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(argv[0]) if argv else os.path.dirname(here)
    changes, unknown = {}, {}
    for path in files(root):
        full = os.path.join(root, path)
        try:
            with open(full, encoding="utf-8") as f:
                text = f.read()
        except (UnicodeDecodeError, FileNotFoundError):
            continue
        renamed, strange = rename_text(text)
        for word in strange:
            unknown.setdefault(word, []).append(path)
        if renamed != text:
            changes[path] = renamed
    if unknown:
        for word, paths in sorted(unknown.items()):
            print(f"{word}: an old-style target name in no table of scripts/rename_targets.py "
                  f"({', '.join(sorted(paths))}); add its library to LIBRARIES")
        return 1
    for path in sorted(changes):
        print(("would rename in " if check else "renamed in ") + path)
        if not check:
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(changes[path])
    # A comment that grew past the column limit is wrapped again.
    code = [os.path.join(root, p) for p in sorted(changes) if p.endswith((".h", ".cpp"))]
    if code and not check and shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i", *code], check=True)
    return 1 if check and changes else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
