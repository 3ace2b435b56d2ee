#pragma once

#include <string>
#include <vector>

// Peak resident memory in MB from the kernel's own account of this process.
double peakMegabytes();

// Each command gets the words after its name and returns the exit status.
int benchTree(const std::vector<std::string>& arguments);
int benchStats(const std::vector<std::string>& arguments);
int benchThreads(const std::vector<std::string>& arguments);
int benchMemory(const std::vector<std::string>& arguments);
int benchScan(const std::vector<std::string>& arguments);
int benchHome(const std::vector<std::string>& arguments);
int benchTrash(const std::vector<std::string>& arguments);
int benchCancel(const std::vector<std::string>& arguments);
int benchStall(const std::vector<std::string>& arguments);
int benchFigures(const std::vector<std::string>& arguments);
int benchPlist(const std::vector<std::string>& arguments);
int benchPlistText(const std::vector<std::string>& arguments);
int benchDeep(const std::vector<std::string>& arguments);
int benchEmptyTrash(const std::vector<std::string>& arguments);
int benchClean(const std::vector<std::string>& arguments);
int benchSheet(const std::vector<std::string>& arguments);
int benchLeftovers(const std::vector<std::string>& arguments);
int benchPage(const std::vector<std::string>& arguments);
int benchWindow(const std::vector<std::string>& arguments);
