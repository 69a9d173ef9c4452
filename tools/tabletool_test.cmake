# Runs the built table tool on a tree it writes: "skeleton", then "check" and "names" as a user would, loose
# and packed, and "check" again with a required table missing. Called by CTest with -DTOOL=... -DDIR=...
function(run expect_result)
    execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result EQUAL expect_result)
        message(FATAL_ERROR "tabletool ${ARGN}: exit ${result}, expected ${expect_result}\n${out}\n${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_text text)
    string(FIND "${out}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "expected \"${text}\" in:\n${out}")
    endif()
endfunction()

function(expect_regex pattern)
    if(NOT out MATCHES "${pattern}")
        message(FATAL_ERROR "expected /${pattern}/ in:\n${out}")
    endif()
endfunction()

file(REMOVE_RECURSE ${DIR})
set(tree ${DIR}/Data/DataTable)
run(0 skeleton ${tree} 3)
run(0 check ${tree})
expect_text("ServerTable\\s_PetSkillStoneItem.bin")
expect_text("3 records")
expect_text("stores: 3")
expect_text("quests: 5 loaded, 2 client-only\n")
expect_text("0 skipped, 0 failed; load complete")
run(0 names ${tree}/StringTable/PlayerCharStr.dat 2)
expect_text("pl0002\tpl0002@En")

# Given names: a generated code takes its text; the map table's area codes ("A_") join the area names.
file(WRITE ${DIR}/names.txt "wa0001\tMarket Row\nA_TN1\tSaltmere\n")
run(0 skeleton ${tree} 3 --names ${DIR}/names.txt)
run(0 names ${tree}/StringTable/AreaStr.dat 2)
expect_text("wa0001\tMarket Row")
expect_text("A_TN1\tSaltmere")
run(0 names ${tree}/StringTable/PlayerCharStr.dat 2)
if(out MATCHES "A_TN1")
    message(FATAL_ERROR "an area code in the character names:\n${out}")
endif()

# A table given its own count holds it, its name file too; a table the tree lacks is refused.
run(0 skeleton ${tree} 3 --rows ServerTable/s_PlayerChar.bin 16)
run(0 check ${tree})
run(0 names ${tree}/StringTable/PlayerCharStr.dat 2)
expect_text("pl0015\tpl0015@En")
run(1 skeleton ${DIR}/misspelt 3 --rows ServerTable/s_PlayerChr.bin 16)

# "set" writes a record's values in place, a text whole; a record or column the table lacks is refused.
set(rule ${tree}/ServerTable/s_UpgradeRule.bin)
run(0 set ${rule} 1 2 7 15 250 4 ab)
run(0 dump ${rule})
expect_text("2\tur0001\tur0001\t7\t103\tab\t1.5")
expect_text("112\tur0001\t1.5\t250")
run(1 set ${rule} 3 2 7)
run(1 set ${rule} 1 16 7)
run(1 set ${rule} 1 0 7)
run(0 check ${tree})

file(REMOVE ${tree}/ServerTable/s_HatItem.bin ${tree}/ServerTable/s_Class.bin)
run(1 check ${tree})
expect_regex("s_HatItem\\.bin +skipped \\(missing\\)")
expect_regex("s_Class\\.bin +FAILED \\(missing\\)")
expect_text("load stopped")

# A store file of 100,000 nested elements holding text is refused with the store reader's message.
run(0 skeleton ${tree} 3)
string(REPEAT "<a>x" 100000 deep)
file(WRITE ${tree}/ServerTable/StoreData.xml "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<StoreList>${deep}")
run(1 check ${tree})
expect_text("stores: 0")
expect_text("load stopped")

# Packed: the archives and "Actor.pak", the loose table folders gone.
file(REMOVE_RECURSE ${DIR})
run(0 skeleton ${tree} 2 --pack)
file(REMOVE_RECURSE ${tree}/ServerTable ${tree}/ClientTable ${tree}/StringTable)
run(0 check ${tree})
expect_text("2 records")
expect_text("quests: 5 loaded, 2 client-only\n")
expect_text("load complete")

# A quest file the index names is missing: the check fails with the loader's text.
file(REMOVE_RECURSE ${DIR})
run(0 skeleton ${tree} 2)
file(REMOVE ${tree}/QuestData/qt0002.xml)
run(1 check ${tree})
expect_regex("quests: 0 loaded, 0 client-only; FAILED CQuestMgr::LoadQuest\\(\\) .*qt0002\\.xml")
file(REMOVE_RECURSE ${DIR})
