#!/usr/bin/env python3
"""Counts the test cases in a folder of test reports (one XML file per suite run): prints
"passed failed skipped". A suite whose process died before writing its report counts nothing:
ctest reports that suite as failed."""
import pathlib
import sys
import xml.etree.ElementTree as ET

passed = failed = skipped = 0
folder = pathlib.Path(sys.argv[1])
for report in sorted(folder.glob("*.xml")) if folder.is_dir() else []:
    try:
        cases = ET.parse(report).getroot().iter("testcase")
    except ET.ParseError:
        continue
    for case in cases:
        if case.get("status") == "notrun":
            continue
        if case.find("failure") is not None:
            failed += 1
        elif case.get("result") == "skipped" or case.find("skipped") is not None:
            skipped += 1
        else:
            passed += 1
print(passed, failed, skipped)
