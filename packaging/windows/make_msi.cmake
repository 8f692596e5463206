# Builds kokbul-VERSION-x64.msi from a folder holding kokbul.exe, README.md
# and LICENSE, with wixl and msibuild (Debian's wixl and msitools):
#
#   cmake -DKOKBUL_MSI_FILES=FOLDER -DKOKBUL_MSI_VERSION=1.1.0 -DKOKBUL_MSI_OUTPUT=FILE.msi
#         [-DKOKBUL_WIXL=PATH -DKOKBUL_MSIBUILD=PATH] -P make_msi.cmake
#
# cpack includes it after making the .zip, with the same variables set. Two
# builds of the same files give the same bytes: every time stamp is
# SOURCE_DATE_EPOCH, and the product and package codes follow from the
# version and the files.
foreach(variable KOKBUL_MSI_FILES KOKBUL_MSI_VERSION KOKBUL_MSI_OUTPUT)
  if(NOT ${variable})
    message(FATAL_ERROR "make_msi.cmake needs ${variable}")
  endif()
endforeach()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  message(FATAL_ERROR "make_msi.cmake needs SOURCE_DATE_EPOCH for the installer's time stamps")
endif()
if(NOT KOKBUL_WIXL)
  find_program(KOKBUL_WIXL wixl)
endif()
if(NOT KOKBUL_MSIBUILD)
  find_program(KOKBUL_MSIBUILD msibuild)
endif()
if(NOT KOKBUL_WIXL OR NOT KOKBUL_MSIBUILD)
  message(FATAL_ERROR "The Windows installer needs wixl and msibuild: install Debian's "
                      "wixl and msitools")
endif()

cmake_path(ABSOLUTE_PATH KOKBUL_MSI_OUTPUT)

# The cabinet inside the package keeps each file's modification time.
cmake_path(GET KOKBUL_MSI_OUTPUT PARENT_PATH output_folder)
set(files "${output_folder}/kokbul-msi-files")
file(REMOVE_RECURSE "${files}")
file(MAKE_DIRECTORY "${files}")
set(file_hashes "")
foreach(name kokbul.exe README.md LICENSE)
  file(COPY_FILE "${KOKBUL_MSI_FILES}/${name}" "${files}/${name}")
  execute_process(COMMAND touch -d "@$ENV{SOURCE_DATE_EPOCH}" "${files}/${name}"
                  COMMAND_ERROR_IS_FATAL ANY)
  file(SHA256 "${files}/${name}" hash)
  string(APPEND file_hashes " ${hash}")
endforeach()

# Windows Installer tells versions apart by their product codes: one per
# version, named from the UpgradeCode. The package code names these bytes.
set(upgrade_code E526575F-AF43-4393-BEBD-A3BAF143908D)
string(UUID product_code NAMESPACE ${upgrade_code} NAME "product ${KOKBUL_MSI_VERSION}"
       TYPE SHA1 UPPER)
string(UUID package_code NAMESPACE ${upgrade_code}
       NAME "package ${KOKBUL_MSI_VERSION}${file_hashes}" TYPE SHA1 UPPER)

# wixl takes the files' names in kokbul.wxs relative to the folder it runs
# in.
execute_process(COMMAND "${KOKBUL_WIXL}" --arch x64 --output "${KOKBUL_MSI_OUTPUT}"
                        --define "Version=${KOKBUL_MSI_VERSION}"
                        --define "ProductCode=${product_code}"
                        "${CMAKE_CURRENT_LIST_DIR}/kokbul.wxs"
                WORKING_DIRECTORY "${files}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE "${files}")

# The folder is appended to the system PATH ("*" the machine's variable,
# "=" set at install, "-" taken out at removal), with the standard actions
# that write and remove it: at the end, as Windows installers put theirs, so
# that nothing installed here comes before the system's own programs.
set(environment_table
    "CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(0) LOCALIZABLE, `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)")
set(path_entry
    "INSERT INTO `Environment` (`Environment`, `Name`, `Value`, `Component_`) VALUES ('PATH', '=-*PATH', '[~];[INSTALLDIR]', 'Program')")
set(remove_action
    "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveEnvironmentStrings', 3300)")
set(write_action
    "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteEnvironmentStrings', 5200)")
# A public property reaches the part of the installation that runs with the
# system's rights only when it is secure. wixl has no Property/@Secure:
# INSTALLDIR, set on the command line or by the registry search, joins the
# secure properties wixl lists.
set(secure_folder
    "UPDATE `Property` SET `Value` = 'INSTALLDIR;WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED' WHERE `Property` = 'SecureCustomProperties'")
foreach(query environment_table path_entry remove_action write_action secure_folder)
  execute_process(COMMAND "${KOKBUL_MSIBUILD}" "${KOKBUL_MSI_OUTPUT}" -q "${${query}}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# wixl stamps the summary with a random package code and the time of the
# build; both are replaced (string(TIMESTAMP) gives SOURCE_DATE_EPOCH).
string(TIMESTAMP saved "%Y/%m/%d %H:%M:%S" UTC)
set(summary "${output_folder}/_SummaryInformation.idt")
file(WRITE "${summary}" "PropertyId\tValue\r\ni2\tl255\r\n_SummaryInformation\tPropertyId\r\n"
                        "9\t{${package_code}}\r\n12\t${saved}\r\n13\t${saved}\r\n")
execute_process(COMMAND "${KOKBUL_MSIBUILD}" "${KOKBUL_MSI_OUTPUT}" -i "${summary}"
                COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${summary}")
