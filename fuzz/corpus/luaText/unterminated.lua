result = {["Key"]="never ends
