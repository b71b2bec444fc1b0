# What the catalogs' tools share: the calls of platform/translation.h through which a text
# reaches the catalog, as xgettext's keywords, and the notes that xgettext puts on two kinds
# of text, by which the build's checks (catalog_tool) know them.
set(KL_TERMINAL_NOTE "A terminal's text: any characters.")
set(KL_KEYS_NOTE "Letter keys of the question in the context: one upper-case letter for each, in the same order, none twice.")
set(KL_XGETTEXT_KEYWORDS
    --keyword=Tr --keyword=TrMark --keyword=TrIn:1c,2
    "--keyword=TrUtf8:1,\"${KL_TERMINAL_NOTE}\""
    "--keyword=TrKeys:1c,2,\"${KL_KEYS_NOTE}\"")
# The folders of the programs' sources, whose texts the template holds.
set(KL_TRANSLATED_FOLDERS app dialogs intro kinematics model platform render tools ui)
