// Resource ids of the artwork that the control kit's own code loads; every
// program that uses those controls includes ControlKit.rc.
#pragma once

#define IDB_TREE_CHECKBOXES 224   // the tree-list's state images
